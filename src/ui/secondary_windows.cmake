# Delete window, About window, settings binding, program icon and desktop integration.
target_sources(lexarion_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/about_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/about_window.h
  ${CMAKE_CURRENT_LIST_DIR}/delete_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/delete_window.h
  ${CMAKE_CURRENT_LIST_DIR}/program_icon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_icon.h
  ${CMAKE_CURRENT_LIST_DIR}/secondary_windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/secondary_windows.h
  ${CMAKE_CURRENT_LIST_DIR}/settings_binding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_binding.h
  ${CMAKE_SOURCE_DIR}/data/lexarion.qrc
)
target_link_libraries(lexarion_ui PUBLIC lexarion_settings lexarion_about)
