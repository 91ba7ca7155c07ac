# cmake -DSOURCE=src -DALLOWED=build/layers.cmake -DCHECKER=cmake/checklayers.cmake -DWORK=dir -P layers_test.cmake
# The layers hold in the tree, and the check catches an include against
# them: in a header as in a source file, in quotes as in angle brackets, and
# by a target that does not link what another target of its folder links.
function(run_check source allowed out)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${source} -DALLOWED=${allowed} -P ${CHECKER}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out} ${result} PARENT_SCOPE)
  set(${out}_text "${output}" PARENT_SCOPE)
endfunction()

# Fails unless the check takes the small tree under WORK; what names it.
function(expect_accepted what)
  run_check(${WORK}/src ${WORK}/layers.cmake good)
  if(NOT good EQUAL 0)
    message(FATAL_ERROR "${what} was refused:\n${good_text}")
  endif()
endfunction()

# Fails unless the check refuses the tree, naming the file and the folder
# it must not include, and who may not.
function(expect_refused file folder holder)
  run_check(${WORK}/src ${WORK}/layers.cmake bad)
  string(REGEX REPLACE "[ \n]+" " " bad_text "${bad_text}")  # CMake wraps its messages
  if(bad EQUAL 0 OR NOT bad_text MATCHES "${file}: includes \"${folder}/\", a folder that ${holder} does not link")
    message(FATAL_ERROR "an include of ${folder}/ from ${file} was not caught:\n${bad_text}")
  endif()
endfunction()

run_check(${SOURCE} ${ALLOWED} tree)
if(NOT tree EQUAL 0)
  message(FATAL_ERROR "the tree breaks its layers:\n${tree_text}")
endif()

# A small tree of two layers: shell may use settings, not the other way.
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/layers.cmake "set(ZEB_LAYER_FOLDERS \"settings;shell\")\nset(ZEB_ALLOWED_settings \"settings\")\nset(ZEB_ALLOWED_shell \"settings;shell\")\n")
file(WRITE ${WORK}/src/shell/main.cpp "#include \"settings/options.h\"\n#include \"shell/main.h\"\n")
file(WRITE ${WORK}/src/settings/options.cpp "#include \"settings/options.h\"\n#include <vector>\n#include <QtCore/QString>\n")
expect_accepted("a tree that keeps its layers")

foreach(wrong options.h options.cpp)
  foreach(include "\"shell/main.h\"" "<shell/main.h>")
    file(WRITE ${WORK}/src/settings/${wrong} "#include \"settings/inifile.h\"\n  #  include ${include}\n")
    expect_refused(settings/${wrong} shell src/settings)
  endforeach()
  file(REMOVE ${WORK}/src/settings/${wrong})
endforeach()

# Two targets in one folder: the program "tool" links settings only, the
# library "full" settings and shell, as zebtool and zebtool-full do. A file
# of the program, or a header of the folder that one includes, may not
# include shell/ even though the folder as a whole may.
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/layers.cmake "set(ZEB_LAYER_FOLDERS \"settings;shell;tools\")
set(ZEB_ALLOWED_settings \"settings\")
set(ZEB_ALLOWED_shell \"settings;shell\")
set(ZEB_ALLOWED_tools \"settings;shell;tools\")
set(ZEB_TARGETS_tools \"tool;full\")
set(ZEB_SOURCES_tool \"main.cpp\")
set(ZEB_LINKS_tool \"settings;tools\")
set(ZEB_SOURCES_full \"commands.cpp\")
set(ZEB_LINKS_full \"settings;shell;tools\")\n")
file(WRITE ${WORK}/src/shell/main.h "#include \"settings/options.h\"\n")
file(WRITE ${WORK}/src/settings/options.h "#include <string>\n")
file(WRITE ${WORK}/src/tools/commands.cpp "#include \"tools/commands.h\"\n#include \"shell/main.h\"\n")
file(WRITE ${WORK}/src/tools/commands.h "#include \"settings/options.h\"\n")
file(WRITE ${WORK}/src/tools/main.cpp "#include \"tools/commands.h\"\n#include <settings/options.h>\n")
expect_accepted("two targets that keep their links")
file(WRITE ${WORK}/src/tools/main.cpp "#include \"tools/commands.h\"\n#include <shell/main.h>\n")
expect_refused(tools/main.cpp shell "the target tool")
file(WRITE ${WORK}/src/tools/main.cpp "#include \"tools/commands.h\"\n")
file(APPEND ${WORK}/src/tools/commands.h "#include \"shell/main.h\"\n")
expect_refused(tools/commands.h shell "the target tool")
file(REMOVE_RECURSE ${WORK})
