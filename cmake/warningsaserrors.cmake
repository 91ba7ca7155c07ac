# ZEB_WERROR: every target that compiles our own sources treats warnings as
# errors; targets of code brought in from elsewhere (a dependency added as a
# subdirectory or fetched into the build folder) keep warnings as warnings.
# Call once every folder has been added.
function(zeb_warnings_as_errors)
  set(folders ${CMAKE_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${folder}" NORMALIZE ours)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${folder}" NORMALIZE generated)
    if(NOT ours OR generated OR folder MATCHES "/(third_party|vendor|external)(/|$)")
      continue()
    endif()
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        set_property(TARGET ${target} PROPERTY COMPILE_WARNING_AS_ERROR ON)
      endif()
    endforeach()
  endwhile()
endfunction()
