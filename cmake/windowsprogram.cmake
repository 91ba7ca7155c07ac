# A program of ours as Windows shows it: our icon and a version resource
# (FileVersion from project(VERSION)). Does nothing elsewhere.
#   zeb_windows_program(target "description")
set(ZEB_ICON_FILE ${CMAKE_BINARY_DIR}/generated/zebreader.ico)
function(zeb_windows_program target description)
  if(NOT WIN32)
    return()
  endif()
  set(icons ${CMAKE_SOURCE_DIR}/desktop/icons/hicolor)
  set(pictures ${icons}/16x16/apps/zebreader.png ${icons}/32x32/apps/zebreader.png
               ${icons}/48x48/apps/zebreader.png ${icons}/256x256/apps/zebreader.png)
  if(NOT TARGET windows_icon)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    add_custom_command(OUTPUT ${ZEB_ICON_FILE}
      COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/cmake/make_ico.py ${ZEB_ICON_FILE} ${pictures}
      DEPENDS ${CMAKE_SOURCE_DIR}/cmake/make_ico.py ${pictures}
      COMMENT "Packing the program's icon")
    add_custom_target(windows_icon DEPENDS ${ZEB_ICON_FILE})
  endif()
  set(ZEB_PROGRAM_NAME ${target})
  set(ZEB_PROGRAM_DESCRIPTION "${description}")
  set(rc ${CMAKE_BINARY_DIR}/generated/${target}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/windowsresource.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ZEB_ICON_FILE})
  target_sources(${target} PRIVATE ${rc})
  add_dependencies(${target} windows_icon)
endfunction()
