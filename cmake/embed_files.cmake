# Writes OUT, a C++ source that defines NAME() returning the files FILES
# (separated by |) as {stem, text} pairs, so that the program carries them and
# needs no data file where it runs. Each line of a file becomes a string
# literal of its own in an array, joined once at the first call: adjacent
# literals would make one literal as long as the file, and a table past 64 KB
# is longer than compilers are required to take (clang refuses it). TYPE
# names the pair's struct (EmbeddedFile unless given).
if(NOT TYPE)
  set(TYPE EmbeddedFile)
endif()
set(arrays "")
set(body "")
set(index 0)
string(REPLACE "|" ";" FILES "${FILES}")
foreach(path IN LISTS FILES)
  get_filename_component(stem ${path} NAME_WE)
  file(READ ${path} text)
  string(REPLACE "\r" "" text "${text}")
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n\",\n        \"" text "${text}")
  string(APPEND arrays
    "    static const char* const lines_${index}[] = {\n        \"${text}\"};\n"
    "    static const std::string text_${index} = joined(lines_${index});\n")
  string(APPEND body "        {\"${stem}\", text_${index}.c_str()},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUT}.new
  "// Made at build time by cmake/embed_files.cmake: edit the tables, not this.\n"
  "#include \"${HEADER}\"\n\n"
  "#include <cstddef>\n#include <string>\n\n"
  "namespace {\n\n"
  "template <std::size_t N>\n"
  "std::string joined(const char* const (&lines)[N])\n{\n"
  "    std::string text;\n"
  "    for (const char* line : lines)\n"
  "        text += line;\n"
  "    return text;\n}\n\n"
  "} // namespace\n\n"
  "std::vector<${TYPE}> ${NAME}()\n{\n${arrays}    return {\n${body}    };\n}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.new ${OUT})
file(REMOVE ${OUT}.new)
