# Window tests of the main window and the title dialog, and the plain logic behind them;
# GoogleTest with a main that starts Qt on the offscreen platform.
add_executable(main_window_tests
  ${CMAKE_CURRENT_LIST_DIR}/main_window_test_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exchange_dialogs_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/language_menu_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_logic_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/translations_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_fakes.h
)
target_link_libraries(main_window_tests PRIVATE lexarion_ui Qt6::Test GTest::gtest)
# The translation test runs lupdate over the sources against the files kept with them.
target_compile_definitions(main_window_tests PRIVATE
  LEXARION_SOURCE_DIR="${CMAKE_SOURCE_DIR}" LEXARION_LUPDATE="$<TARGET_FILE:Qt6::lupdate>")
gtest_discover_tests(main_window_tests
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  DISCOVERY_TIMEOUT 60)
