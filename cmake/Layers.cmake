# Every library publishes only its own headers. Each target gets an include
# root in the build tree holding links to the headers of its folder alone
# (not its subfolders), so "view/view_painter.h" resolves only for targets
# that link tracora_view, and a wrong-way include fails to compile.
set(TRACORA_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)

# tracora_publish_headers(TARGET PREFIX): publishes the headers of the current
# source folder as PREFIX/NAME.h, the way includes spell them ("formats",
# "platform/ui").
function(tracora_publish_headers target folder)
  set(root ${TRACORA_INCLUDE_ROOTS}/${target})
  set(dest ${root}/${folder})
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(MAKE_DIRECTORY ${dest})
  # Drop links of headers that no longer exist.
  file(GLOB stale ${dest}/*.h)
  foreach(link ${stale})
    get_filename_component(name ${link} NAME)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name})
      file(REMOVE ${link})
    endif()
  endforeach()
  foreach(header ${headers})
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${dest}/${name} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# The QtCore-only layers must not reach the windowing libraries, even by a
# link added later; checked once every target is defined.
function(tracora_check_core_links)
  foreach(target ${ARGN})
    if(NOT TARGET ${target})
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    foreach(link ${links})
      if(link MATCHES "Qt6::(Gui|Widgets|PrintSupport|Network)|tracora_(view|batch|app|blast|enhance|platform_ui)")
        message(FATAL_ERROR "${target} is a QtCore-only layer but links ${link}")
      endif()
    endforeach()
  endforeach()
endfunction()
