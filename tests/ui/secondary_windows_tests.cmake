# Window tests of the delete window, the About window, the settings binding and the first
# show and close; GoogleTest with a main that starts Qt on the offscreen platform.
add_executable(secondary_windows_tests
  ${CMAKE_CURRENT_LIST_DIR}/secondary_test_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/about_window_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/delete_window_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/first_show_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/secondary_fixtures.h
  ${CMAKE_CURRENT_LIST_DIR}/settings_binding_test.cpp
)
target_link_libraries(secondary_windows_tests PRIVATE lexarion_ui Qt6::Test GTest::gtest)
gtest_discover_tests(secondary_windows_tests
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  DISCOVERY_TIMEOUT 60)
