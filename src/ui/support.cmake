# Shared by the windows: the document's changes as signals, text conversion, colours, icon,
# translations, accessibility, the settings binding, the language and recent files menus.
target_sources(lexarion_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/support/accessible_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/accessible_names.h
  ${CMAKE_CURRENT_LIST_DIR}/support/accessible_status.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/accessible_status.h
  ${CMAKE_CURRENT_LIST_DIR}/support/document_signals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/document_signals.h
  ${CMAKE_CURRENT_LIST_DIR}/support/language_menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/language_menu.h
  ${CMAKE_CURRENT_LIST_DIR}/support/palette_colours.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/palette_colours.h
  ${CMAKE_CURRENT_LIST_DIR}/support/program_icon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/program_icon.h
  ${CMAKE_CURRENT_LIST_DIR}/support/qt_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/qt_text.h
  ${CMAKE_CURRENT_LIST_DIR}/support/recent_files_menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/recent_files_menu.h
  ${CMAKE_CURRENT_LIST_DIR}/support/settings_binding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/settings_binding.h
  ${CMAKE_CURRENT_LIST_DIR}/support/translations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/translations.h
  ${CMAKE_SOURCE_DIR}/data/lexarion.qrc
)
