# The word list as a model and the combo box that shows it.
target_sources(lexarion_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/models/word_combo_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/models/word_combo_box.h
  ${CMAKE_CURRENT_LIST_DIR}/models/word_list_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/models/word_list_model.h
)
