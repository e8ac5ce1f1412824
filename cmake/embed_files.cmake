# Writes OUT, a C++ source that defines NAME() returning the files FILES
# (separated by |) as {stem, text} pairs, so that the program carries them and
# needs no data file where it runs. Each line of a file becomes one string
# literal: no compiler meets a literal longer than a line. TYPE names the
# pair's struct (EmbeddedFile unless given).
if(NOT TYPE)
  set(TYPE EmbeddedFile)
endif()
set(body "")
string(REPLACE "|" ";" FILES "${FILES}")
foreach(path IN LISTS FILES)
  get_filename_component(stem ${path} NAME_WE)
  file(READ ${path} text)
  string(REPLACE "\r" "" text "${text}")
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n\"\n        \"" text "${text}")
  string(APPEND body "    {\"${stem}\",\n        \"${text}\"},\n")
endforeach()
file(WRITE ${OUT}.new
  "// Made at build time by cmake/embed_files.cmake: edit the tables, not this.\n"
  "#include \"${HEADER}\"\n\n"
  "std::vector<${TYPE}> ${NAME}()\n{\n    return {\n${body}    };\n}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.new ${OUT})
file(REMOVE ${OUT}.new)
