# Printing and PDF, colours from the palette, and what a screen reader is told of the controls.
find_package(Qt6 6.4 REQUIRED COMPONENTS PrintSupport)
target_sources(lexarion_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/accessible_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/accessible_names.h
  ${CMAKE_CURRENT_LIST_DIR}/accessible_status.cpp
  ${CMAKE_CURRENT_LIST_DIR}/accessible_status.h
  ${CMAKE_CURRENT_LIST_DIR}/palette_colours.cpp
  ${CMAKE_CURRENT_LIST_DIR}/palette_colours.h
  ${CMAKE_CURRENT_LIST_DIR}/print_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/print_commands.h
)
target_link_libraries(lexarion_ui PUBLIC lexarion_print Qt6::PrintSupport)
