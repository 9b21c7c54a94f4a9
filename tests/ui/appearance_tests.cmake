# Colours in light and dark palettes and the controls as a screen reader sees them; GoogleTest
# with a main that starts Qt on the offscreen platform.
add_executable(appearance_tests
  ${CMAKE_CURRENT_LIST_DIR}/main_window_test_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/appearance_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dark_palette.h
)
target_link_libraries(appearance_tests PRIVATE lexarion_ui Qt6::Test GTest::gtest)
gtest_discover_tests(appearance_tests
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  DISCOVERY_TIMEOUT 60)
