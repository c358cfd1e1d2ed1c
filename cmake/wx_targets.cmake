# Two interface targets over FindwxWidgets: wx_base for the core (no display)
# and wx_gui for the window. FindwxWidgets of CMake 3.25 has no imported targets.
# The static Windows build does not pull in what richtext needs: html and xml.
if(WIN32)
  set(wxWidgets_CONFIG_OPTIONS --static=yes)
  set(zarvo_wx_gui_components richtext html xml core base)
else()
  set(zarvo_wx_gui_components richtext core base)
endif()

function(zarvo_wx_target name)
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS ${ARGN})
  add_library(${name} INTERFACE)
  target_include_directories(${name} SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(${name} INTERFACE ${wxWidgets_DEFINITIONS})
  target_compile_options(${name} INTERFACE ${wxWidgets_CXX_FLAGS})
  target_link_libraries(${name} INTERFACE ${wxWidgets_LIBRARIES})
endfunction()

zarvo_wx_target(wx_base base)
zarvo_wx_target(wx_gui ${zarvo_wx_gui_components})
