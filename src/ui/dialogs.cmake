# Dialogs and questions: About, title, properties, a merge's conflicts, delete words, import and export, printing,
# prompts, file dialogs.
target_sources(lexarion_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/dialogs/about_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialogs/about_dialog.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogs/conflicts_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialogs/conflicts_dialog.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogs/delete_words_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialogs/delete_words_dialog.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogs/exchange_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialogs/exchange_dialogs.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogs/file_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialogs/file_dialogs.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogs/print_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialogs/print_commands.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogs/prompts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialogs/prompts.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogs/properties_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialogs/properties_dialog.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogs/title_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialogs/title_dialog.h
)
