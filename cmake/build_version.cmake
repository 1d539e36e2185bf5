# Writes OUT, a header with the program's version: VERSION, plus the source's
# git revision when SOURCE is a checkout ("-dirty" with uncommitted changes).
# Run at every build; the file is rewritten only when its text changes, so a
# build at the same revision recompiles nothing.
#   cmake -DSOURCE=dir -DVERSION=x.y.z -DOUT=file -P build_version.cmake
set(text "${VERSION}")
find_program(GIT git)
if(GIT)
  execute_process(COMMAND ${GIT} -C ${SOURCE} rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND revision)
    execute_process(COMMAND ${GIT} -C ${SOURCE} status --porcelain --untracked-files=no
                    OUTPUT_VARIABLE changes RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed AND changes)
      string(APPEND revision "-dirty")
    endif()
    string(APPEND text " (git ${revision})")
  endif()
endif()
set(header "// Made by the build (cmake/build_version.cmake).\n#pragma once\ninline constexpr const char* kBuildVersion = \"${text}\";\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT "${old}" STREQUAL "${header}")
  file(WRITE ${OUT} "${header}")
endif()
