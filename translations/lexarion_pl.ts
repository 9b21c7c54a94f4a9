<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl">
<context>
    <name>FileDialogs</name>
    <message>
        <source>Xelm files (*.dic)</source>
        <translation>Pliki Xelm (*.dic)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Wszystkie pliki (*.*)</translation>
    </message>
    <message>
        <source>Xelm file (*.dic)</source>
        <translation>Plik Xelm (*.dic)</translation>
    </message>
    <message>
        <source>Xelm text file (*.dic)</source>
        <translation>Plik tekstowy Xelm (*.dic)</translation>
    </message>
    <message>
        <source>Unicode Xelm file (*.dic)</source>
        <translation>Plik Xelm w Unicode (*.dic)</translation>
    </message>
    <message>
        <source>Unicode Xelm text file (*.dic)</source>
        <translation>Plik tekstowy Xelm w Unicode (*.dic)</translation>
    </message>
    <message>
        <source>TSV files (*.tsv *.txt)</source>
        <translation>Pliki TSV (*.tsv *.txt)</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Pliki CSV (*.csv)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Wszystkie pliki (*)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Otwórz</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Zapisz jako</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Eksport</translation>
    </message>
    <message>
        <source>TSV file (*.tsv)</source>
        <translation>Plik TSV (*.tsv)</translation>
    </message>
    <message>
        <source>CSV file (*.csv)</source>
        <translation>Plik CSV (*.csv)</translation>
    </message>
    <message>
        <source>StarDict dictionary (*.ifo)</source>
        <translation>Słownik StarDict (*.ifo)</translation>
    </message>
    <message>
        <source>StarDict (*.ifo)</source>
        <translation>StarDict (*.ifo)</translation>
    </message>
    <message>
        <source>dictd (*.index)</source>
        <translation>dictd (*.index)</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>Zapisz jako PDF</translation>
    </message>
    <message>
        <source>PDF file (*.pdf)</source>
        <translation>Plik PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Anki (*.txt)</source>
        <translation>Anki (*.txt)</translation>
    </message>
</context>
<context>
    <name>PrintCommands</name>
    <message>
        <source>Entries holding “%1”: %2</source>
        <translation>Hasła zawierające „%1”: %2</translation>
    </message>
    <message>
        <source>Find found no entries: there is nothing to print.</source>
        <translation>Wyszukiwanie nie znalazło żadnych haseł: nie ma czego drukować.</translation>
    </message>
    <message>
        <source>The printer could not be started.</source>
        <translation>Nie udało się uruchomić drukarki.</translation>
    </message>
    <message>
        <source>Printing...</source>
        <translation>Drukowanie...</translation>
    </message>
    <message>
        <source>Exporting “%1”...</source>
        <translation>Eksportowanie „%1”...</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Tak</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nie</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
</context>
<context>
    <name>QProgressDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
</context>
<context>
    <name>lexarion::AboutDialog</name>
    <message>
        <source>Author</source>
        <translation>Autor</translation>
    </message>
    <message>
        <source>homepage:</source>
        <translation>strona domowa:</translation>
    </message>
    <message>
        <source>e-mail (personal):</source>
        <translation>e-mail (prywatny):</translation>
    </message>
    <message>
        <source>e-mail (work):</source>
        <translation>e-mail (służbowy):</translation>
    </message>
    <message>
        <source>validation:</source>
        <translation>ważność:</translation>
    </message>
    <message>
        <source>updated by:</source>
        <translation>zaktualizował:</translation>
    </message>
    <message>
        <source>About</source>
        <translation>O programie</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>June 2001 &amp; May/August 2002 &amp; Nov 2003</source>
        <translation>czerwiec 2001 &amp; maj/sierpień 2002 &amp; listopad 2003</translation>
    </message>
</context>
<context>
    <name>lexarion::ConflictsDialog</name>
    <message>
        <source>(removed)</source>
        <translation>(usunięte)</translation>
    </message>
    <message>
        <source>Conflicts of the merge</source>
        <translation>Konflikty scalenia</translation>
    </message>
    <message>
        <source>Headword</source>
        <translation>Hasło</translation>
    </message>
    <message>
        <source>Ours</source>
        <translation>Nasze</translation>
    </message>
    <message>
        <source>Theirs</source>
        <translation>Ich</translation>
    </message>
    <message>
        <source>Both sides changed these entries. Keep one side&apos;s description or both; those left for later keep their markers, which Find finds.</source>
        <translation>Obie strony zmieniły te hasła. Zachowaj opis jednej strony albo oba; hasła odłożone na później zachowują znaczniki, które znajdzie Wyszukaj.</translation>
    </message>
    <message>
        <source>Keep &amp;Ours</source>
        <translation>Zachowaj &amp;nasze</translation>
    </message>
    <message>
        <source>Keep &amp;Theirs</source>
        <translation>Zachowaj &amp;ich</translation>
    </message>
    <message>
        <source>Keep &amp;Both</source>
        <translation>Zachowaj &amp;oba</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Zaznacz &amp;wszystko</translation>
    </message>
    <message>
        <source>&amp;Find the Rest</source>
        <translation>Znajdź &amp;pozostałe</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zamknij</translation>
    </message>
    <message>
        <source>Entries changed since the merge were left as they are.</source>
        <translation>Hasła zmienione po scaleniu pozostawiono bez zmian.</translation>
    </message>
</context>
<context>
    <name>lexarion::DeleteWordsDialog</name>
    <message>
        <source>Delete selected words?</source>
        <translation>Usunąć zaznaczone słowa?</translation>
    </message>
    <message>
        <source>Delete words</source>
        <translation>Usuń słowa</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtr</translation>
    </message>
    <message>
        <source>Lists only the words that begin with this text</source>
        <translation>Pokazuje tylko słowa zaczynające się od tego tekstu</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Usuń</translation>
    </message>
    <message>
        <source>Words to delete</source>
        <translation>Słowa do usunięcia</translation>
    </message>
    <message>
        <source>Select the words to delete, then press Delete</source>
        <translation>Zaznacz słowa do usunięcia i naciśnij Usuń</translation>
    </message>
    <message>
        <source>Deletes the selected words</source>
        <translation>Usuwa zaznaczone słowa</translation>
    </message>
</context>
<context>
    <name>lexarion::EntryPane</name>
    <message>
        <source>Current word</source>
        <translation>Bieżące słowo</translation>
    </message>
    <message>
        <source>Word description (translation)</source>
        <translation>Opis słowa (tłumaczenie)</translation>
    </message>
    <message>
        <source>Add new word?</source>
        <translation>Dodać nowe słowo?</translation>
    </message>
    <message>
        <source>Modify dictionary?</source>
        <translation>Zmienić słownik?</translation>
    </message>
    <message>
        <source>Modify description?</source>
        <translation>Zmienić opis?</translation>
    </message>
</context>
<context>
    <name>lexarion::FileSession</name>
    <message>
        <source>Save changes?</source>
        <translation>Zapisać zmiany?</translation>
    </message>
    <message>
        <source>Exit program?</source>
        <translation>Zakończyć program?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Bez tytułu</translation>
    </message>
    <message>
        <source>These changes could not be applied:</source>
        <translation>Tych zmian nie udało się zastosować:</translation>
    </message>
    <message>
        <source>“%1” was changed by another program since it was opened.</source>
        <translation>Plik „%1” został od otwarcia zmieniony przez inny program.</translation>
    </message>
    <message>
        <source>Unsaved changes cannot be written down for recovery: %1</source>
        <translation>Nie można zapisać niezapisanych zmian do odzyskania: %1</translation>
    </message>
    <message>
        <source>“%1” is no longer on disk; Save writes it again.</source>
        <translation>Pliku „%1” nie ma już na dysku; Zapisz zapisze go ponownie.</translation>
    </message>
    <message>
        <source>“%1” was changed by another program and has been loaded again.</source>
        <translation>Plik „%1” został zmieniony przez inny program i wczytano go ponownie.</translation>
    </message>
    <message>
        <source>“%1” was changed by another program; Save will ask before overwriting it.</source>
        <translation>Plik „%1” został zmieniony przez inny program; Zapisz zapyta przed jego zastąpieniem.</translation>
    </message>
    <message>
        <source>Unsaved changes to an untitled dictionary from %1 were found (1 change). Recover them?</source>
        <translation>Znaleziono niezapisane zmiany słownika bez nazwy z %1 (1 zmiana). Przywrócić je?</translation>
    </message>
    <message numerus="yes">
        <source>Unsaved changes to an untitled dictionary from %1 were found (%2 changes). Recover them?</source>
        <translation>
            <numerusform>Znaleziono niezapisane zmiany słownika bez nazwy z %1 (%2 zmiana). Przywrócić je?</numerusform>
            <numerusform>Znaleziono niezapisane zmiany słownika bez nazwy z %1 (%2 zmiany). Przywrócić je?</numerusform>
            <numerusform>Znaleziono niezapisane zmiany słownika bez nazwy z %1 (%2 zmian). Przywrócić je?</numerusform>
        </translation>
    </message>
    <message>
        <source>Unsaved changes to “%1” from %2 were found (1 change). Recover them?</source>
        <translation>Znaleziono niezapisane zmiany słownika „%1” z %2 (1 zmiana). Przywrócić je?</translation>
    </message>
    <message numerus="yes">
        <source>Unsaved changes to “%1” from %2 were found (%3 changes). Recover them?</source>
        <translation>
            <numerusform>Znaleziono niezapisane zmiany słownika „%1” z %2 (%3 zmiana). Przywrócić je?</numerusform>
            <numerusform>Znaleziono niezapisane zmiany słownika „%1” z %2 (%3 zmiany). Przywrócić je?</numerusform>
            <numerusform>Znaleziono niezapisane zmiany słownika „%1” z %2 (%3 zmian). Przywrócić je?</numerusform>
        </translation>
    </message>
    <message>
        <source>“%1” was changed since; changes that no longer apply will be listed.</source>
        <translation>Plik „%1” został w międzyczasie zmieniony; zmiany, których nie da się już zastosować, zostaną wymienione.</translation>
    </message>
    <message>
        <source>The unsaved changes could not be read (%1) and were kept aside.</source>
        <translation>Nie udało się odczytać niezapisanych zmian (%1); odłożono je na bok.</translation>
    </message>
    <message>
        <source>Some changes could not be read and were kept aside.</source>
        <translation>Nie udało się odczytać niektórych zmian; odłożono je na bok.</translation>
    </message>
    <message>
        <source>1 change could not be read and was kept aside.</source>
        <translation>Nie udało się odczytać 1 zmiany; odłożono ją na bok.</translation>
    </message>
    <message numerus="yes">
        <source>%1 changes could not be read and were kept aside.</source>
        <translation>
            <numerusform>Nie udało się odczytać %1 zmiany; odłożono ją na bok.</numerusform>
            <numerusform>Nie udało się odczytać %1 zmian; odłożono je na bok.</numerusform>
            <numerusform>Nie udało się odczytać %1 zmian; odłożono je na bok.</numerusform>
        </translation>
    </message>
    <message>
        <source>“%1” is being written by lexarion-tool (process %2 on an unknown host).</source>
        <translation>Plik „%1” jest właśnie zapisywany przez lexarion-tool (proces %2 na nieznanym komputerze).</translation>
    </message>
    <message>
        <source>“%1” is open in another Lexarion window (process %2 on an unknown host).</source>
        <translation>Plik „%1” jest otwarty w innym oknie programu Lexarion (proces %2 na nieznanym komputerze).</translation>
    </message>
    <message>
        <source>“%1” is being written by lexarion-tool (process %2 on %3).</source>
        <translation>Plik „%1” jest właśnie zapisywany przez lexarion-tool (proces %2 na komputerze %3).</translation>
    </message>
    <message>
        <source>“%1” is open in another Lexarion window (process %2 on %3).</source>
        <translation>Plik „%1” jest otwarty w innym oknie programu Lexarion (proces %2 na komputerze %3).</translation>
    </message>
    <message>
        <source>&amp;Open anyway</source>
        <translation>&amp;Otwórz mimo to</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>&amp;Zastąp</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Zapisz &amp;jako...</translation>
    </message>
    <message>
        <source>Unsaved changes were found but not offered: their journal belongs to another user. It was left alone.</source>
        <translation>Znaleziono niezapisane zmiany, ale ich nie zaproponowano: ich dziennik należy do innego użytkownika. Pozostawiono go bez zmian.</translation>
    </message>
    <message>
        <source>Unsaved changes were found but not offered: their journal can be written by other users. It was left alone.</source>
        <translation>Znaleziono niezapisane zmiany, ale ich nie zaproponowano: ich dziennik mogą zapisywać inni użytkownicy. Pozostawiono go bez zmian.</translation>
    </message>
    <message>
        <source>Loading “%1”...</source>
        <translation>Wczytywanie „%1”...</translation>
    </message>
    <message>
        <source>“%1” looks like UTF-8 text. Open it as a Unicode dictionary?</source>
        <translation>„%1” wygląda na tekst w UTF-8. Otworzyć go jako słownik w Unicode?</translation>
    </message>
    <message>
        <source>&amp;Merge</source>
        <translation>&amp;Scal</translation>
    </message>
    <message>
        <source>“%1” as it was opened could not be found again, so both versions were joined: entries removed on either side were kept.</source>
        <translation>Nie udało się odnaleźć pliku „%1” w stanie z chwili otwarcia, więc obie wersje połączono: hasła usunięte po którejkolwiek stronie zostały zachowane.</translation>
    </message>
    <message>
        <source>“%1” has 1 conflicting copy made by a file synchronisation program.</source>
        <translation>Plik „%1” ma 1 kopię konfliktową utworzoną przez program do synchronizacji plików.</translation>
    </message>
    <message numerus="yes">
        <source>“%1” has %2 conflicting copies made by a file synchronisation program.</source>
        <translation>
            <numerusform>Plik „%1” ma %2 kopię konfliktową utworzoną przez program do synchronizacji plików.</numerusform>
            <numerusform>Plik „%1” ma %2 kopie konfliktowe utworzone przez program do synchronizacji plików.</numerusform>
            <numerusform>Plik „%1” ma %2 kopii konfliktowych utworzonych przez program do synchronizacji plików.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Not now</source>
        <translation>&amp;Nie teraz</translation>
    </message>
</context>
<context>
    <name>lexarion::ImportDialog</name>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Headwords the dictionary already has</source>
        <translation>Hasła, które słownik już zawiera</translation>
    </message>
    <message>
        <source>&amp;Keep the existing description</source>
        <translation>&amp;Zachowaj istniejący opis</translation>
    </message>
    <message>
        <source>&amp;Replace it with the imported one</source>
        <translation>Za&amp;stąp go importowanym</translation>
    </message>
    <message>
        <source>&amp;Append the imported one on a new line</source>
        <translation>&amp;Dopisz importowany w nowym wierszu</translation>
    </message>
    <message>
        <source>Import StarDict &amp;synonyms as entries pointing to their headword</source>
        <translation>Importuj s&amp;ynonimy StarDict jako hasła wskazujące na swoje hasło</translation>
    </message>
</context>
<context>
    <name>lexarion::LanguageMenu</name>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Język</translation>
    </message>
    <message>
        <source>The language whose alphabet orders a Unicode dictionary</source>
        <translation>Język, według którego alfabetu porządkowany jest słownik w Unicode</translation>
    </message>
    <message>
        <source>&amp;No language (root order)</source>
        <translation>&amp;Bez języka (porządek podstawowy)</translation>
    </message>
</context>
<context>
    <name>lexarion::MainMenus</name>
    <message>
        <source>&amp;Dictionary</source>
        <translation>&amp;Słownik</translation>
    </message>
    <message>
        <source>Dictionary file commands</source>
        <translation>Polecenia pliku słownika</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nowy</translation>
    </message>
    <message>
        <source>Deletes all words</source>
        <translation>Usuwa wszystkie słowa</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Otwórz...</translation>
    </message>
    <message>
        <source>Loads dictionary from a file</source>
        <translation>Wczytuje słownik z pliku</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Zapisz</translation>
    </message>
    <message>
        <source>Saves dictionary to the file</source>
        <translation>Zapisuje słownik do jego pliku</translation>
    </message>
    <message>
        <source>Save &amp;as...</source>
        <translation>Zapisz j&amp;ako...</translation>
    </message>
    <message>
        <source>Saves dictionary to a file</source>
        <translation>Zapisuje słownik do wybranego pliku</translation>
    </message>
    <message>
        <source>&amp;Import...</source>
        <translation>&amp;Importuj...</translation>
    </message>
    <message>
        <source>Adds the words of a TSV or CSV file to the dictionary</source>
        <translation>Dodaje do słownika słowa z pliku TSV lub CSV</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Eksportuj...</translation>
    </message>
    <message>
        <source>Writes the dictionary as a TSV, CSV or StarDict file</source>
        <translation>Zapisuje słownik jako plik TSV, CSV lub StarDict</translation>
    </message>
    <message>
        <source>Sa&amp;ve as PDF...</source>
        <translation>Zapisz jako &amp;PDF...</translation>
    </message>
    <message>
        <source>Writes the dictionary, or the entries found, as a PDF file ready to print</source>
        <translation>Zapisuje słownik lub znalezione hasła jako plik PDF gotowy do druku</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drukuj...</translation>
    </message>
    <message>
        <source>Prints the dictionary, or the entries found</source>
        <translation>Drukuje słownik lub znalezione hasła</translation>
    </message>
    <message>
        <source>Set &amp;title...</source>
        <translation>Ustaw &amp;tytuł...</translation>
    </message>
    <message>
        <source>Dictionar&amp;y properties...</source>
        <translation>&amp;Właściwości słownika...</translation>
    </message>
    <message>
        <source>Shows and edits the dictionary&apos;s description, author, website and e-mail</source>
        <translation>Pokazuje i zmienia opis, autora, stronę internetową i e-mail słownika</translation>
    </message>
    <message>
        <source>&amp;Delete words...</source>
        <translation>&amp;Usuń słowa...</translation>
    </message>
    <message>
        <source>Deletes one or more words</source>
        <translation>Usuwa jedno lub więcej słów</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>Wy&amp;szukaj...</translation>
    </message>
    <message>
        <source>Finds a text in words and descriptions</source>
        <translation>Wyszukuje tekst w słowach i opisach</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>Za&amp;kończ</translation>
    </message>
    <message>
        <source>Exits the program</source>
        <translation>Kończy działanie programu</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edycja</translation>
    </message>
    <message>
        <source>Undoes and redoes changes</source>
        <translation>Cofa i ponawia zmiany</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Cofnij</translation>
    </message>
    <message>
        <source>Undoes the last change</source>
        <translation>Cofa ostatnią zmianę</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Ponów</translation>
    </message>
    <message>
        <source>Redoes the last change undone</source>
        <translation>Ponawia ostatnią cofniętą zmianę</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Opcje</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferencje</translation>
    </message>
    <message>
        <source>&amp;Confirmations</source>
        <translation>&amp;Potwierdzenia</translation>
    </message>
    <message>
        <source>Confirmation and warning settings</source>
        <translation>Ustawienia potwierdzeń i ostrzeżeń</translation>
    </message>
    <message>
        <source>&amp;Add new word</source>
        <translation>&amp;Dodanie nowego słowa</translation>
    </message>
    <message>
        <source>Asks to add new word when Enter was pressed</source>
        <translation>Po naciśnięciu Enter pyta, czy dodać nowe słowo</translation>
    </message>
    <message>
        <source>&amp;First modification</source>
        <translation>&amp;Pierwsza zmiana</translation>
    </message>
    <message>
        <source>Asks to make the first modification to the dictionary</source>
        <translation>Pyta przed pierwszą zmianą słownika</translation>
    </message>
    <message>
        <source>&amp;Delete word(s)</source>
        <translation>&amp;Usunięcie słów</translation>
    </message>
    <message>
        <source>Asks to delete selected words</source>
        <translation>Pyta przed usunięciem zaznaczonych słów</translation>
    </message>
    <message>
        <source>&amp;Save changes</source>
        <translation>&amp;Zapisanie zmian</translation>
    </message>
    <message>
        <source>Asks to save the modified dictionary</source>
        <translation>Pyta, czy zapisać zmieniony słownik</translation>
    </message>
    <message>
        <source>&amp;Exit program</source>
        <translation>Za&amp;kończenie programu</translation>
    </message>
    <message>
        <source>Asks to exit the program</source>
        <translation>Pyta przed zakończeniem programu</translation>
    </message>
    <message>
        <source>&amp;Refreshing interval</source>
        <translation>&amp;Częstotliwość odświeżania</translation>
    </message>
    <message>
        <source>Refresh &amp;immediately</source>
        <translation>Odśwież &amp;natychmiast</translation>
    </message>
    <message>
        <source>Refreshes the description panel immediately (after 0 sec)</source>
        <translation>Odświeża panel opisu natychmiast (po 0 s)</translation>
    </message>
    <message>
        <source>Refresh after 0.&amp;1 sec</source>
        <translation>Odśwież po 0,&amp;1 s</translation>
    </message>
    <message>
        <source>Refreshes the description panel after 0.1 (1/10) sec</source>
        <translation>Odświeża panel opisu po 0,1 (1/10) s</translation>
    </message>
    <message>
        <source>Refresh after 0.&amp;2 sec</source>
        <translation>Odśwież po 0,&amp;2 s</translation>
    </message>
    <message>
        <source>Refreshes the description panel after 0.2 (1/5) sec</source>
        <translation>Odświeża panel opisu po 0,2 (1/5) s</translation>
    </message>
    <message>
        <source>Refresh after 0.&amp;5 sec</source>
        <translation>Odśwież po 0,&amp;5 s</translation>
    </message>
    <message>
        <source>Refreshes the description panel after 0.5 (1/2) sec</source>
        <translation>Odświeża panel opisu po 0,5 (1/2) s</translation>
    </message>
    <message>
        <source>Refresh after 1 &amp;sec</source>
        <translation>Odśwież po 1 &amp;s</translation>
    </message>
    <message>
        <source>Refreshes the description panel after 1 sec</source>
        <translation>Odświeża panel opisu po 1 s</translation>
    </message>
    <message>
        <source>Always on &amp;top</source>
        <translation>Zawsze na &amp;wierzchu</translation>
    </message>
    <message>
        <source>Makes the panel visible even if inactive</source>
        <translation>Okno pozostaje widoczne, nawet gdy jest nieaktywne</translation>
    </message>
    <message>
        <source>Show status &amp;bar</source>
        <translation>Pokaż pasek &amp;stanu</translation>
    </message>
    <message>
        <source>Shows status bar at the bottom of the form</source>
        <translation>Pokazuje pasek stanu u dołu okna</translation>
    </message>
    <message>
        <source>&amp;Word wrap</source>
        <translation>&amp;Zawijaj wiersze</translation>
    </message>
    <message>
        <source>Wraps the lines that are longer than the window</source>
        <translation>Zawija wiersze dłuższe niż okno</translation>
    </message>
    <message>
        <source>Autosave s&amp;ettings</source>
        <translation>&amp;Automatyczny zapis ustawień</translation>
    </message>
    <message>
        <source>Saves settings on exit</source>
        <translation>Zapisuje ustawienia przy zakończeniu</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Pomo&amp;c</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Pomoc</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;O programie</translation>
    </message>
    <message>
        <source>About this program</source>
        <translation>O tym programie</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Usuń</translation>
    </message>
    <message>
        <source>Deletes this word</source>
        <translation>Usuwa to słowo</translation>
    </message>
</context>
<context>
    <name>lexarion::MainWindow</name>
    <message>
        <source>Not enough memory for &quot;%1&quot;.</source>
        <translation>Za mało pamięci dla „%1”.</translation>
    </message>
    <message>
        <source>Added: %1
Replaced: %2
Appended: %3
Left alone: %4
Refused: %5</source>
        <translation>Dodano: %1
Zastąpiono: %2
Dopisano: %3
Pozostawiono: %4
Odrzucono: %5</translation>
    </message>
    <message numerus="yes">
        <source>%1 lines were joined to an earlier line with the same headword.</source>
        <translation>
            <numerusform>%1 wiersz dołączono do wcześniejszego wiersza z tym samym hasłem.</numerusform>
            <numerusform>%1 wiersze dołączono do wcześniejszych wierszy z tym samym hasłem.</numerusform>
            <numerusform>%1 wierszy dołączono do wcześniejszych wierszy z tym samym hasłem.</numerusform>
        </translation>
    </message>
    <message>
        <source>The dictionary is now a Unicode one.</source>
        <translation>Słownik jest teraz w Unicode.</translation>
    </message>
    <message>
        <source>Refused lines:</source>
        <translation>Odrzucone wiersze:</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>wiersz %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>(%1 more not listed)</source>
        <translation>
            <numerusform>(i %1 niewymieniony)</numerusform>
            <numerusform>(i %1 niewymienione)</numerusform>
            <numerusform>(i %1 niewymienionych)</numerusform>
        </translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation>Ostrzeżenie: %1</translation>
    </message>
    <message numerus="yes">
        <source>%1 entries with an empty description were left out: StarDict readers cannot show them.</source>
        <translation>
            <numerusform>Pominięto %1 hasło z pustym opisem: czytniki StarDict nie potrafią go pokazać.</numerusform>
            <numerusform>Pominięto %1 hasła z pustym opisem: czytniki StarDict nie potrafią ich pokazać.</numerusform>
            <numerusform>Pominięto %1 haseł z pustym opisem: czytniki StarDict nie potrafią ich pokazać.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 entries were left out: their headwords hold the character 0 or pass 255 bytes.</source>
        <translation>
            <numerusform>Pominięto %1 hasło: zawiera znak 0 lub przekracza 255 bajtów.</numerusform>
            <numerusform>Pominięto %1 hasła: zawierają znak 0 lub przekraczają 255 bajtów.</numerusform>
            <numerusform>Pominięto %1 haseł: zawierają znak 0 lub przekraczają 255 bajtów.</numerusform>
        </translation>
    </message>
    <message>
        <source>“%1” is not in the dictionary — press Enter to add it</source>
        <translation>„%1” nie ma w słowniku — naciśnij Enter, aby dodać</translation>
    </message>
    <message>
        <source>,</source>
        <comment>thousands separator</comment>
        <translation>&#xa0;</translation>
    </message>
    <message>
        <source>Add &quot;%1&quot;</source>
        <translation>dodanie „%1”</translation>
    </message>
    <message>
        <source>Delete 1 word</source>
        <translation>usunięcie 1 słowa</translation>
    </message>
    <message numerus="yes">
        <source>Delete %1 words</source>
        <translation>
            <numerusform>usunięcie %1 słowa</numerusform>
            <numerusform>usunięcie %1 słów</numerusform>
            <numerusform>usunięcie %1 słów</numerusform>
        </translation>
    </message>
    <message>
        <source>Description of &quot;%1&quot;</source>
        <translation>opis „%1”</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>tytuł</translation>
    </message>
    <message>
        <source>Import (1 entry)</source>
        <translation>import (1 hasło)</translation>
    </message>
    <message numerus="yes">
        <source>Import (%1 entries)</source>
        <translation>
            <numerusform>import (%1 hasło)</numerusform>
            <numerusform>import (%1 hasła)</numerusform>
            <numerusform>import (%1 haseł)</numerusform>
        </translation>
    </message>
    <message>
        <source>Language</source>
        <translation>język</translation>
    </message>
    <message>
        <source>Convert to Unicode</source>
        <translation>konwersja do Unicode</translation>
    </message>
    <message>
        <source>Convert to Windows-1250</source>
        <translation>konwersja do Windows-1250</translation>
    </message>
    <message numerus="yes">
        <source>Recovery (%1 changes)</source>
        <translation>
            <numerusform>odzyskanie (%1 zmiana)</numerusform>
            <numerusform>odzyskanie (%1 zmiany)</numerusform>
            <numerusform>odzyskanie (%1 zmian)</numerusform>
        </translation>
    </message>
    <message>
        <source>Splitter</source>
        <translation>Rozdzielacz</translation>
    </message>
    <message>
        <source>Status bar</source>
        <translation>Pasek stanu</translation>
    </message>
    <message>
        <source>words: ?</source>
        <translation>liczba słów: ?</translation>
    </message>
    <message>
        <source>words: %1</source>
        <translation>liczba słów: %1</translation>
    </message>
    <message>
        <source>The title dialog is missing.</source>
        <translation>Brak okna dialogowego tytułu.</translation>
    </message>
    <message>
        <source>This Windows-1250 dictionary cannot hold %1. Convert this dictionary to Unicode? Older versions cannot open Unicode dictionaries.</source>
        <translation>Ten słownik w Windows-1250 nie może zawierać %1. Przekonwertować słownik do Unicode? Starsze wersje nie otwierają słowników w Unicode.</translation>
    </message>
    <message>
        <source>%1 cannot be held in Windows-1250 and was stored as &quot;?&quot;</source>
        <translation>Znaku %1 nie da się zapisać w Windows-1250, zapisano go jako „?”</translation>
    </message>
    <message>
        <source>Unknown Xelm format</source>
        <translation>Nieznany format Xelm</translation>
    </message>
    <message>
        <source>An error occured.</source>
        <translation>Wystąpił błąd.</translation>
    </message>
    <message>
        <source>The @ characters at the beginning of lines had to replace with %</source>
        <translation>Znaki @ na początku wierszy trzeba było zastąpić znakiem %</translation>
    </message>
    <message>
        <source>The text format cannot keep every line break of the descriptions: line feeds are saved as line breaks and a line break at the end of a description is dropped. The first description changed is that of &quot;%1&quot;.</source>
        <translation>Format tekstowy nie zachowuje wszystkich podziałów wierszy w opisach: znaki nowego wiersza zapisuje się jako podziały wierszy, a podział wiersza na końcu opisu jest pomijany. Pierwszy zmieniony opis należy do hasła „%1”.</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>Undo or Redo, then the step</comment>
        <translation>%1: %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 entries were left out: dictd cannot look up a headword with a line break or without a letter or digit.</source>
        <translation>
            <numerusform>Pominięto %1 hasło: dictd nie wyszuka hasła z podziałem wiersza ani bez litery lub cyfry.</numerusform>
            <numerusform>Pominięto %1 hasła: dictd nie wyszuka hasła z podziałem wiersza ani bez litery lub cyfry.</numerusform>
            <numerusform>Pominięto %1 haseł: dictd nie wyszuka hasła z podziałem wiersza ani bez litery lub cyfry.</numerusform>
        </translation>
    </message>
    <message>
        <source>Word</source>
        <translation>Słowo</translation>
    </message>
    <message>
        <source>Type a word to show its description; Enter adds a word the dictionary does not have</source>
        <translation>Wpisz słowo, aby zobaczyć jego opis; Enter dodaje słowo, którego nie ma w słowniku</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>Słowa</translation>
    </message>
    <message>
        <source>The words of the dictionary; choosing one shows its description</source>
        <translation>Słowa słownika; wybranie słowa pokazuje jego opis</translation>
    </message>
    <message>
        <source>The word whose description is shown</source>
        <translation>Słowo, którego opis jest pokazany</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Opis</translation>
    </message>
    <message>
        <source>The description (translation) of the shown word</source>
        <translation>Opis (tłumaczenie) pokazanego słowa</translation>
    </message>
    <message>
        <source>Notes and the number of words</source>
        <translation>Uwagi i liczba słów</translation>
    </message>
    <message>
        <source>Importing “%1”...</source>
        <translation>Importowanie „%1”...</translation>
    </message>
    <message>
        <source>Exporting “%1”...</source>
        <translation>Eksportowanie „%1”...</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Zmieniony</translation>
    </message>
    <message>
        <source>“%1” was written.</source>
        <translation>Zapisano plik „%1”.</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Właściwości</translation>
    </message>
    <message>
        <source>description</source>
        <translation>opis</translation>
    </message>
    <message>
        <source>author</source>
        <translation>autor</translation>
    </message>
    <message>
        <source>website</source>
        <translation>strona internetowa</translation>
    </message>
    <message>
        <source>e-mail</source>
        <translation>e-mail</translation>
    </message>
    <message>
        <source>The Windows-1250 formats have no place for the dictionary&apos;s properties (%1): the file was saved without them. Save the dictionary as a Unicode one to keep them.</source>
        <translation>Formaty Windows-1250 nie mają miejsca na właściwości słownika (%1): plik zapisano bez nich. Zapisz słownik jako Unicode, aby je zachować.</translation>
    </message>
    <message>
        <source>1 entry with an empty description was left out: StarDict readers cannot show it.</source>
        <translation>Pominięto 1 hasło z pustym opisem: czytniki StarDict nie potrafią go pokazać.</translation>
    </message>
    <message>
        <source>1 entry was left out: its headword holds the character 0 or passes 255 bytes.</source>
        <translation>Pominięto 1 hasło: zawiera znak 0 lub przekracza 255 bajtów.</translation>
    </message>
    <message>
        <source>1 entry was left out: dictd cannot look up a headword with a line break or without a letter or digit.</source>
        <translation>Pominięto 1 hasło: dictd nie wyszuka hasła z podziałem wiersza ani bez litery lub cyfry.</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>scalenie</translation>
    </message>
</context>
<context>
    <name>lexarion::PropertiesDialog</name>
    <message>
        <source>Only Unicode dictionaries keep these properties in their file.</source>
        <translation>Tylko słowniki Unicode przechowują te właściwości w swoim pliku.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Dictionary properties</source>
        <translation>Właściwości słownika</translation>
    </message>
    <message>
        <source>&amp;Description (authors, licence):</source>
        <translation>&amp;Opis (autorzy, licencja):</translation>
    </message>
    <message>
        <source>&amp;Author:</source>
        <translation>&amp;Autor:</translation>
    </message>
    <message>
        <source>&amp;Website:</source>
        <translation>&amp;Strona internetowa:</translation>
    </message>
    <message>
        <source>&amp;E-mail:</source>
        <translation>&amp;E-mail:</translation>
    </message>
</context>
<context>
    <name>lexarion::RecentFilesMenu</name>
    <message>
        <source>&amp;Recent files</source>
        <translation>Ostatnie p&amp;liki</translation>
    </message>
    <message>
        <source>Opens a dictionary used lately</source>
        <translation>Otwiera ostatnio używany słownik</translation>
    </message>
</context>
<context>
    <name>lexarion::SearchPanel</name>
    <message>
        <source>1 entry found</source>
        <translation>Znaleziono 1 hasło</translation>
    </message>
    <message>
        <source>1 entry found so far…</source>
        <translation>Dotąd znaleziono 1 hasło…</translation>
    </message>
    <message numerus="yes">
        <source>%1 entries found</source>
        <translation>
            <numerusform>Znaleziono %1 hasło</numerusform>
            <numerusform>Znaleziono %1 hasła</numerusform>
            <numerusform>Znaleziono %1 haseł</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 entries found so far…</source>
        <translation>
            <numerusform>Dotąd znaleziono %1 hasło…</numerusform>
            <numerusform>Dotąd znaleziono %1 hasła…</numerusform>
            <numerusform>Dotąd znaleziono %1 haseł…</numerusform>
        </translation>
    </message>
    <message>
        <source>Word</source>
        <translation>Słowo</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Opis</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Wyszukiwanie</translation>
    </message>
    <message>
        <source>Text to find in words and descriptions</source>
        <translation>Tekst do wyszukania w słowach i opisach</translation>
    </message>
    <message>
        <source>Finds the text in words and descriptions (Enter shows the entry, Esc closes)</source>
        <translation>Wyszukuje tekst w słowach i opisach (Enter pokazuje hasło, Esc zamyka)</translation>
    </message>
    <message>
        <source>Found entries (Enter or a click shows the entry)</source>
        <translation>Znalezione hasła (Enter lub kliknięcie pokazuje hasło)</translation>
    </message>
    <message>
        <source>Text to find in words and descriptions; Enter shows the entry, Esc closes</source>
        <translation>Tekst do wyszukania w słowach i opisach; Enter pokazuje hasło, Esc zamyka</translation>
    </message>
    <message>
        <source>Found entries</source>
        <translation>Znalezione hasła</translation>
    </message>
    <message>
        <source>Entries whose word or description holds the text; Enter or a click shows the entry</source>
        <translation>Hasła, których słowo lub opis zawiera tekst; Enter lub kliknięcie pokazuje hasło</translation>
    </message>
    <message>
        <source>How many entries were found</source>
        <translation>Ile haseł znaleziono</translation>
    </message>
</context>
<context>
    <name>lexarion::TitleDialog</name>
    <message>
        <source>Name of the dictionary:</source>
        <translation>Nazwa słownika:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>Zapisz jako...</translation>
    </message>
</context>
<context>
    <name>lexarion::WordListPane</name>
    <message>
        <source>List of words (press Enter to add new word)</source>
        <translation>Lista słów (Enter dodaje nowe słowo)</translation>
    </message>
</context>
</TS>
