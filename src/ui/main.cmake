# The main window: its entry pane, menus, Find panel and status panels, the file session and the secondary
# windows it opens.
target_sources(lexarion_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/main/dictionary_drops.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main/dictionary_drops.h
  ${CMAKE_CURRENT_LIST_DIR}/main/entry_pane.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main/entry_pane.h
  ${CMAKE_CURRENT_LIST_DIR}/main/file_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main/file_session.h
  ${CMAKE_CURRENT_LIST_DIR}/main/main_logic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main/main_logic.h
  ${CMAKE_CURRENT_LIST_DIR}/main/main_menus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main/main_menus.h
  ${CMAKE_CURRENT_LIST_DIR}/main/main_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main/main_window.h
  ${CMAKE_CURRENT_LIST_DIR}/main/menu_bar_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main/menu_bar_keys.h
  ${CMAKE_CURRENT_LIST_DIR}/main/search_panel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main/search_panel.h
  ${CMAKE_CURRENT_LIST_DIR}/main/secondary_windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main/secondary_windows.h
  ${CMAKE_CURRENT_LIST_DIR}/main/status_panels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main/status_panels.h
  ${CMAKE_CURRENT_LIST_DIR}/main/word_list_pane.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main/word_list_pane.h
)
