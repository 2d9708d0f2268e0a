# Layering helpers: each target's public include root holds its own folder only, and the editor core
# cannot see a widget header.

# Makes `#include "NAME/Header.h"` reach FOLDER through a folder of its own in the build tree that holds
# a link to FOLDER and nothing else.
function(lumaveil_include_root target name folder)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${folder} ${root}/${name} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# Puts a header in front of every Qt Widgets header name that stops the compile: a widget include in
# the target's own sources fails even though a library below it links Qt Widgets.
function(lumaveil_forbid_widgets target)
  set(trap ${CMAKE_BINARY_DIR}/no-widgets)
  if(NOT EXISTS ${trap}/QtWidgets/QWidget)
    get_target_property(dirs Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
    set(headers "")
    foreach(dir IN LISTS dirs)
      if(dir MATCHES "QtWidgets$" AND IS_DIRECTORY ${dir})
        file(GLOB found RELATIVE ${dir} ${dir}/*)
        foreach(header IN LISTS found)
          # A few names exist in Qt Gui too (actions, shortcuts, undo stacks); those stay reachable.
          if(NOT EXISTS ${dir}/../QtGui/${header} AND NOT EXISTS ${dir}/../QtCore/${header})
            list(APPEND headers ${header})
          endif()
        endforeach()
      endif()
    endforeach()
    list(APPEND headers QtWidgets QWidget)
    list(REMOVE_DUPLICATES headers)
    foreach(header IN LISTS headers)
      if(NOT IS_DIRECTORY ${trap}/${header})
        set(text "#error \"${target} is widget-free: a widget belongs in app/tools or app/shell\"\n")
        file(WRITE ${trap}/${header} "${text}")
        file(WRITE ${trap}/QtWidgets/${header} "${text}")
      endif()
    endforeach()
  endif()
  target_include_directories(${target} BEFORE PRIVATE ${trap})
  set_target_properties(${target} PROPERTIES LUMAVEIL_WIDGET_FREE ON)
endfunction()

# Puts a header in front of each of the recognition wing's own headers that stops the compile: the
# target's sources reach the wing through its face only ("recognition/Name.h").
function(lumaveil_forbid_wing_inside target)
  set(trap ${CMAKE_BINARY_DIR}/no-wing-inside)
  set(wing ${PROJECT_SOURCE_DIR}/platform/recognition)
  file(GLOB inside CONFIGURE_DEPENDS RELATIVE ${wing} ${wing}/*.h ${wing}/face/*.h)
  foreach(header IN LISTS inside)
    if(NOT EXISTS ${trap}/platform/recognition/${header})
      file(WRITE ${trap}/platform/recognition/${header}
           "#error \"${header} is the recognition wing's own: include its face, recognition/<Name>.h\"\n")
    endif()
  endforeach()
  target_include_directories(${target} BEFORE PRIVATE ${trap})
  set_property(GLOBAL PROPERTY LUMAVEIL_WING_TRAP ${trap})
endfunction()
