#pragma once
// What a screen reader calls each control and what it says of it. A control whose own text
// names it (a button, the shown word, the count of found entries) keeps that as its name.

namespace lexarion {

class SearchPanel;
class DeleteWordsDialog;
class MainWindow;

void NameMainWindowControls(MainWindow& window);
void NameSearchPanelControls(SearchPanel& panel);
void NameDeleteWindowControls(DeleteWordsDialog& window);

} // namespace lexarion
