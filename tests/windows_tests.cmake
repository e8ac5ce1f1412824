# The Windows program's tests, where GoogleTest is not at hand (Debian
# packages none for mingw): the scripted sessions against the same expected
# files as on Linux (P's notes against their Windows text), Windows file
# names at the prompts, --help, the program in a console window, the
# console input decoding's cases and the programs it starts as plain
# programs, and the package's text files. Cross-built, they run through
# CMAKE_CROSSCOMPILING_EMULATOR (wine, from cmake/mingw-w64.cmake); the
# pattern command's tests run from the Linux build with QUELMIR_TEST_PROGRAM
# set to quelmir-wine.

# A plain check program from console/, run as the test NAME.
function(add_console_check program name)
  add_executable(${program} ${CMAKE_CURRENT_SOURCE_DIR}/console/${program}.cpp)
  target_link_libraries(${program} PRIVATE quelmir_core)
  target_include_directories(${program} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  if(QUELMIR_STATIC_RUNTIME)
    target_link_options(${program} PRIVATE -static)
  endif()
  add_test(NAME ${name} COMMAND ${program})
endfunction()

add_console_check(key_decoding_check key_decoding)

# The programs it starts, each in a job that ends with the program.
add_console_check(processes_check started_programs)

# The program as a command for the shell scripts: quelmir.exe itself, or
# under the emulator when cross-built. Wine's own diagnostics would land in
# the transcripts, so they are off unless the caller asks for them. Wine
# gives a name outside ASCII to the files here in the locale's character
# set, which must be UTF-8, as the Linux program's names are.
set(quelmir_runner ${CMAKE_BINARY_DIR}/quelmir-wine)
string(JOIN " " emulator ${CMAKE_CROSSCOMPILING_EMULATOR})
file(GENERATE OUTPUT ${quelmir_runner}
  CONTENT "#!/bin/sh\n: \"\${WINEDEBUG:=-all}\"\nexport WINEDEBUG\nLC_ALL=C.UTF-8\nexport LC_ALL\nexec ${emulator} '$<TARGET_FILE:quelmir>' \"$@\"\n"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

file(GLOB QUELMIR_SESSIONS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sessions/*.in)
foreach(session ${QUELMIR_SESSIONS})
  get_filename_component(name ${session} NAME_WE)
  add_test(NAME session.${name}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/sessions/run_session.sh
            ${quelmir_runner} ${CMAKE_CURRENT_SOURCE_DIR}/sessions/${name} windows)
endforeach()

add_test(NAME windows_file_names
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows_names.sh ${quelmir_runner} ${CMAKE_CURRENT_SOURCE_DIR}/sessions)

# --help names the manual beside the program and Windows' own pipes.
add_test(NAME windows_help COMMAND ${quelmir_runner} --help)
set_tests_properties(windows_help PROPERTIES
  PASS_REGULAR_EXPRESSION "type answers\\.txt \\| quelmir\n.*The manual: quelmir-manual\\.txt, beside quelmir\\.exe\\.\n$"
  FAIL_REGULAR_EXPRESSION "man quelmir|printf")

# The package's text files, as they are written for it.
add_test(NAME windows_package_texts
  COMMAND ${CMAKE_COMMAND} "-DFILES=${CMAKE_BINARY_DIR}/README.txt$<SEMICOLON>${CMAKE_BINARY_DIR}/quelmir-manual.txt"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/windows_package_texts.cmake)

# The program in a console window (wine's, on a pseudo-terminal): Alt+H at
# the menu, and a name and a description typed with letters outside ASCII.
find_program(QUELMIR_PYTHON python3)
if(QUELMIR_PYTHON)
  add_test(NAME windows_console
    COMMAND ${QUELMIR_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/windows_console.py ${quelmir_runner}
            ${CMAKE_CURRENT_SOURCE_DIR}/sessions)
else()
  message(STATUS "No python3: the console window test is left out")
endif()
