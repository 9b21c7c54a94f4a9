# Delete window, About window, settings binding, program icon and desktop integration.
target_sources(lexarion_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/delete_window.h
  ${CMAKE_CURRENT_LIST_DIR}/delete_window.cpp
  ${CMAKE_SOURCE_DIR}/data/lexarion.qrc
)
