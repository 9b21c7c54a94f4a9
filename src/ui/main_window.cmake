# Main window, browsing, adding, editing, the dictionary commands and the title dialog.
target_sources(lexarion_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dic_name_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dic_name_dialog.h
  ${CMAKE_CURRENT_LIST_DIR}/dictionary_drops.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dictionary_drops.h
  ${CMAKE_CURRENT_LIST_DIR}/document_signals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/document_signals.h
  ${CMAKE_CURRENT_LIST_DIR}/exchange_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exchange_dialogs.h
  ${CMAKE_CURRENT_LIST_DIR}/file_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_dialogs.h
  ${CMAKE_CURRENT_LIST_DIR}/file_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_session.h
  ${CMAKE_CURRENT_LIST_DIR}/language_menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/language_menu.h
  ${CMAKE_CURRENT_LIST_DIR}/main_logic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_logic.h
  ${CMAKE_CURRENT_LIST_DIR}/main_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window.h
  ${CMAKE_CURRENT_LIST_DIR}/menu_bar_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_bar_keys.h
  ${CMAKE_CURRENT_LIST_DIR}/prompts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/prompts.h
  ${CMAKE_CURRENT_LIST_DIR}/qt_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qt_text.h
  ${CMAKE_CURRENT_LIST_DIR}/recent_files_menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recent_files_menu.h
  ${CMAKE_CURRENT_LIST_DIR}/search_panel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/search_panel.h
  ${CMAKE_CURRENT_LIST_DIR}/status_panels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/status_panels.h
  ${CMAKE_CURRENT_LIST_DIR}/word_combo_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/word_combo_box.h
  ${CMAKE_CURRENT_LIST_DIR}/word_list_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/word_list_model.h
)
target_link_libraries(lexarion_ui PUBLIC lexarion_exchange lexarion_journal)
