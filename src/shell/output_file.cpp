/*
 * Writes one user file through a single stream: open sets the name and number format, the caller
 * writes, and commit flushes, closes and reports whether that worked.
 */
#include "shell/output_file.h"

#include "shell/console.h"
#include "shell/number_format.h"

OutputFile::~OutputFile() = default;

bool OutputFile::open(const std::string& name)
{
    name_ = name;
    file_.imbue(general_numbers());
    // A name over the limit is never opened, so it gives false just as a missing folder does.
    if (name.size() <= Console::max_text)
        file_.open(name, std::ios::out | std::ios::trunc | std::ios::binary);
    return file_.is_open();
}

bool OutputFile::commit()
{
    if (!file_.is_open())
        return false;
    file_.flush();
    bool good = file_.good();
    file_.close();
    if (good && !file_.fail())
        return true;
    console().err << " ERROR - could not write " << name_ << " \n";
    return false;
}
