<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>FileDialogs</name>
    <message>
        <source>Xelm files (*.dic)</source>
        <translation>Xelm-Dateien (*.dic)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>Xelm file (*.dic)</source>
        <translation>Xelm-Datei (*.dic)</translation>
    </message>
    <message>
        <source>Xelm text file (*.dic)</source>
        <translation>Xelm-Textdatei (*.dic)</translation>
    </message>
    <message>
        <source>Unicode Xelm file (*.dic)</source>
        <translation>Unicode-Xelm-Datei (*.dic)</translation>
    </message>
    <message>
        <source>Unicode Xelm text file (*.dic)</source>
        <translation>Unicode-Xelm-Textdatei (*.dic)</translation>
    </message>
    <message>
        <source>TSV files (*.tsv *.txt)</source>
        <translation>TSV-Dateien (*.tsv *.txt)</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>TSV file (*.tsv)</source>
        <translation>TSV-Datei (*.tsv)</translation>
    </message>
    <message>
        <source>CSV file (*.csv)</source>
        <translation>CSV-Datei (*.csv)</translation>
    </message>
    <message>
        <source>StarDict dictionary (*.ifo)</source>
        <translation>StarDict-Wörterbuch (*.ifo)</translation>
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
        <translation>Als PDF speichern</translation>
    </message>
    <message>
        <source>PDF file (*.pdf)</source>
        <translation>PDF-Datei (*.pdf)</translation>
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
        <translation>Einträge mit „%1“: %2</translation>
    </message>
    <message>
        <source>Find found no entries: there is nothing to print.</source>
        <translation>Die Suche hat keine Einträge gefunden: Es gibt nichts zu drucken.</translation>
    </message>
    <message>
        <source>The printer could not be started.</source>
        <translation>Der Drucker konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>Printing...</source>
        <translation>Drucken...</translation>
    </message>
    <message>
        <source>Exporting “%1”...</source>
        <translation>„%1“ wird exportiert...</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>QProgressDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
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
        <translation>Homepage:</translation>
    </message>
    <message>
        <source>e-mail (personal):</source>
        <translation>E-Mail (privat):</translation>
    </message>
    <message>
        <source>e-mail (work):</source>
        <translation>E-Mail (beruflich):</translation>
    </message>
    <message>
        <source>validation:</source>
        <translation>Gültigkeit:</translation>
    </message>
    <message>
        <source>updated by:</source>
        <translation>Aktualisiert von:</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>June 2001 &amp; May/August 2002 &amp; Nov 2003</source>
        <translation>Juni 2001 &amp; Mai/August 2002 &amp; Nov. 2003</translation>
    </message>
</context>
<context>
    <name>lexarion::ConflictsDialog</name>
    <message>
        <source>(removed)</source>
        <translation>(entfernt)</translation>
    </message>
    <message>
        <source>Conflicts of the merge</source>
        <translation>Konflikte der Zusammenführung</translation>
    </message>
    <message>
        <source>Headword</source>
        <translation>Stichwort</translation>
    </message>
    <message>
        <source>Ours</source>
        <translation>Unsere</translation>
    </message>
    <message>
        <source>Theirs</source>
        <translation>Ihre</translation>
    </message>
    <message>
        <source>Both sides changed these entries. Keep one side&apos;s description or both; those left for later keep their markers, which Find finds.</source>
        <translation>Beide Seiten haben diese Einträge geändert. Behalten Sie die Beschreibung einer Seite oder beide; für später gelassene Einträge behalten ihre Markierungen, die Suchen findet.</translation>
    </message>
    <message>
        <source>Keep &amp;Ours</source>
        <translation>&amp;Unsere behalten</translation>
    </message>
    <message>
        <source>Keep &amp;Theirs</source>
        <translation>&amp;Ihre behalten</translation>
    </message>
    <message>
        <source>Keep &amp;Both</source>
        <translation>&amp;Beide behalten</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Alle auswählen</translation>
    </message>
    <message>
        <source>&amp;Find the Rest</source>
        <translation>&amp;Rest suchen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Entries changed since the merge were left as they are.</source>
        <translation>Seit der Zusammenführung geänderte Einträge wurden belassen, wie sie sind.</translation>
    </message>
</context>
<context>
    <name>lexarion::DeleteWordsDialog</name>
    <message>
        <source>Delete selected words?</source>
        <translation>Ausgewählte Wörter löschen?</translation>
    </message>
    <message>
        <source>Delete words</source>
        <translation>Wörter löschen</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Lists only the words that begin with this text</source>
        <translation>Zeigt nur die Wörter, die mit diesem Text beginnen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Words to delete</source>
        <translation>Zu löschende Wörter</translation>
    </message>
    <message>
        <source>Select the words to delete, then press Delete</source>
        <translation>Wählen Sie die zu löschenden Wörter und drücken Sie Löschen</translation>
    </message>
    <message>
        <source>Deletes the selected words</source>
        <translation>Löscht die ausgewählten Wörter</translation>
    </message>
</context>
<context>
    <name>lexarion::EntryPane</name>
    <message>
        <source>Current word</source>
        <translation>Aktuelles Wort</translation>
    </message>
    <message>
        <source>Word description (translation)</source>
        <translation>Beschreibung des Worts (Übersetzung)</translation>
    </message>
    <message>
        <source>Add new word?</source>
        <translation>Neues Wort hinzufügen?</translation>
    </message>
    <message>
        <source>Modify dictionary?</source>
        <translation>Wörterbuch ändern?</translation>
    </message>
    <message>
        <source>Modify description?</source>
        <translation>Beschreibung ändern?</translation>
    </message>
</context>
<context>
    <name>lexarion::FileSession</name>
    <message>
        <source>Save changes?</source>
        <translation>Änderungen speichern?</translation>
    </message>
    <message>
        <source>Exit program?</source>
        <translation>Programm beenden?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>These changes could not be applied:</source>
        <translation>Diese Änderungen konnten nicht übernommen werden:</translation>
    </message>
    <message>
        <source>“%1” was changed by another program since it was opened.</source>
        <translation>„%1“ wurde seit dem Öffnen von einem anderen Programm geändert.</translation>
    </message>
    <message>
        <source>Unsaved changes cannot be written down for recovery: %1</source>
        <translation>Ungespeicherte Änderungen können nicht zur Wiederherstellung festgehalten werden: %1</translation>
    </message>
    <message>
        <source>“%1” is no longer on disk; Save writes it again.</source>
        <translation>„%1“ ist nicht mehr auf dem Datenträger; Speichern schreibt es neu.</translation>
    </message>
    <message>
        <source>“%1” was changed by another program and has been loaded again.</source>
        <translation>„%1“ wurde von einem anderen Programm geändert und neu geladen.</translation>
    </message>
    <message>
        <source>“%1” was changed by another program; Save will ask before overwriting it.</source>
        <translation>„%1“ wurde von einem anderen Programm geändert; Speichern fragt vor dem Überschreiben.</translation>
    </message>
    <message>
        <source>Unsaved changes to an untitled dictionary from %1 were found (1 change). Recover them?</source>
        <translation>Ungespeicherte Änderungen an einem unbenannten Wörterbuch vom %1 wurden gefunden (1 Änderung). Wiederherstellen?</translation>
    </message>
    <message numerus="yes">
        <source>Unsaved changes to an untitled dictionary from %1 were found (%2 changes). Recover them?</source>
        <translation>
            <numerusform>Ungespeicherte Änderungen an einem unbenannten Wörterbuch vom %1 wurden gefunden (%2 Änderung). Wiederherstellen?</numerusform>
            <numerusform>Ungespeicherte Änderungen an einem unbenannten Wörterbuch vom %1 wurden gefunden (%2 Änderungen). Wiederherstellen?</numerusform>
        </translation>
    </message>
    <message>
        <source>Unsaved changes to “%1” from %2 were found (1 change). Recover them?</source>
        <translation>Ungespeicherte Änderungen an „%1“ vom %2 wurden gefunden (1 Änderung). Wiederherstellen?</translation>
    </message>
    <message numerus="yes">
        <source>Unsaved changes to “%1” from %2 were found (%3 changes). Recover them?</source>
        <translation>
            <numerusform>Ungespeicherte Änderungen an „%1“ vom %2 wurden gefunden (%3 Änderung). Wiederherstellen?</numerusform>
            <numerusform>Ungespeicherte Änderungen an „%1“ vom %2 wurden gefunden (%3 Änderungen). Wiederherstellen?</numerusform>
        </translation>
    </message>
    <message>
        <source>“%1” was changed since; changes that no longer apply will be listed.</source>
        <translation>„%1“ wurde seitdem geändert; Änderungen, die nicht mehr passen, werden aufgelistet.</translation>
    </message>
    <message>
        <source>The unsaved changes could not be read (%1) and were kept aside.</source>
        <translation>Die ungespeicherten Änderungen konnten nicht gelesen werden (%1) und wurden beiseitegelegt.</translation>
    </message>
    <message>
        <source>Some changes could not be read and were kept aside.</source>
        <translation>Einige Änderungen konnten nicht gelesen werden und wurden beiseitegelegt.</translation>
    </message>
    <message>
        <source>1 change could not be read and was kept aside.</source>
        <translation>1 Änderung konnte nicht gelesen werden und wurde beiseitegelegt.</translation>
    </message>
    <message numerus="yes">
        <source>%1 changes could not be read and were kept aside.</source>
        <translation>
            <numerusform>%1 Änderung konnte nicht gelesen werden und wurde beiseitegelegt.</numerusform>
            <numerusform>%1 Änderungen konnten nicht gelesen werden und wurden beiseitegelegt.</numerusform>
        </translation>
    </message>
    <message>
        <source>“%1” is being written by lexarion-tool (process %2 on an unknown host).</source>
        <translation>„%1“ wird gerade von lexarion-tool geschrieben (Prozess %2 auf einem unbekannten Rechner).</translation>
    </message>
    <message>
        <source>“%1” is open in another Lexarion window (process %2 on an unknown host).</source>
        <translation>„%1“ ist in einem anderen Lexarion-Fenster geöffnet (Prozess %2 auf einem unbekannten Rechner).</translation>
    </message>
    <message>
        <source>“%1” is being written by lexarion-tool (process %2 on %3).</source>
        <translation>„%1“ wird gerade von lexarion-tool geschrieben (Prozess %2 auf %3).</translation>
    </message>
    <message>
        <source>“%1” is open in another Lexarion window (process %2 on %3).</source>
        <translation>„%1“ ist in einem anderen Lexarion-Fenster geöffnet (Prozess %2 auf %3).</translation>
    </message>
    <message>
        <source>&amp;Open anyway</source>
        <translation>&amp;Trotzdem öffnen</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>Ü&amp;berschreiben</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>Unsaved changes were found but not offered: their journal belongs to another user. It was left alone.</source>
        <translation>Ungespeicherte Änderungen wurden gefunden, aber nicht angeboten: Ihr Journal gehört einem anderen Benutzer. Es wurde nicht angerührt.</translation>
    </message>
    <message>
        <source>Unsaved changes were found but not offered: their journal can be written by other users. It was left alone.</source>
        <translation>Ungespeicherte Änderungen wurden gefunden, aber nicht angeboten: Ihr Journal kann von anderen Benutzern geschrieben werden. Es wurde nicht angerührt.</translation>
    </message>
    <message>
        <source>Loading “%1”...</source>
        <translation>„%1“ wird geladen...</translation>
    </message>
    <message>
        <source>“%1” looks like UTF-8 text. Open it as a Unicode dictionary?</source>
        <translation>„%1“ scheint UTF-8-Text zu sein. Als Unicode-Wörterbuch öffnen?</translation>
    </message>
    <message>
        <source>&amp;Merge</source>
        <translation>&amp;Zusammenführen</translation>
    </message>
    <message>
        <source>“%1” as it was opened could not be found again, so both versions were joined: entries removed on either side were kept.</source>
        <translation>„%1“ war in der beim Öffnen gelesenen Fassung nicht mehr zu finden, daher wurden beide Fassungen vereinigt: auf einer Seite entfernte Einträge blieben erhalten.</translation>
    </message>
    <message>
        <source>“%1” has 1 conflicting copy made by a file synchronisation program.</source>
        <translation>„%1“ hat 1 Konfliktkopie, die ein Dateisynchronisierungsprogramm angelegt hat.</translation>
    </message>
    <message numerus="yes">
        <source>“%1” has %2 conflicting copies made by a file synchronisation program.</source>
        <translation>
            <numerusform>„%1“ hat %2 Konfliktkopie, die ein Dateisynchronisierungsprogramm angelegt hat.</numerusform>
            <numerusform>„%1“ hat %2 Konfliktkopien, die ein Dateisynchronisierungsprogramm angelegt hat.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Not now</source>
        <translation>&amp;Nicht jetzt</translation>
    </message>
</context>
<context>
    <name>lexarion::ImportDialog</name>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Headwords the dictionary already has</source>
        <translation>Stichwörter, die das Wörterbuch bereits enthält</translation>
    </message>
    <message>
        <source>&amp;Keep the existing description</source>
        <translation>Vorhandene Beschreibung &amp;behalten</translation>
    </message>
    <message>
        <source>&amp;Replace it with the imported one</source>
        <translation>Durch die importierte &amp;ersetzen</translation>
    </message>
    <message>
        <source>&amp;Append the imported one on a new line</source>
        <translation>Importierte in neuer Zeile &amp;anhängen</translation>
    </message>
    <message>
        <source>Import StarDict &amp;synonyms as entries pointing to their headword</source>
        <translation>StarDict-&amp;Synonyme als Einträge importieren, die auf ihr Stichwort verweisen</translation>
    </message>
</context>
<context>
    <name>lexarion::LanguageMenu</name>
    <message>
        <source>&amp;Language</source>
        <translation>S&amp;prache</translation>
    </message>
    <message>
        <source>The language whose alphabet orders a Unicode dictionary</source>
        <translation>Die Sprache, nach deren Alphabet ein Unicode-Wörterbuch sortiert wird</translation>
    </message>
    <message>
        <source>&amp;No language (root order)</source>
        <translation>&amp;Keine Sprache (Grundsortierung)</translation>
    </message>
</context>
<context>
    <name>lexarion::MainMenus</name>
    <message>
        <source>&amp;Dictionary</source>
        <translation>&amp;Wörterbuch</translation>
    </message>
    <message>
        <source>Dictionary file commands</source>
        <translation>Befehle für die Wörterbuchdatei</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>Deletes all words</source>
        <translation>Löscht alle Wörter</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Loads dictionary from a file</source>
        <translation>Lädt ein Wörterbuch aus einer Datei</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Saves dictionary to the file</source>
        <translation>Speichert das Wörterbuch in seine Datei</translation>
    </message>
    <message>
        <source>Save &amp;as...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>Saves dictionary to a file</source>
        <translation>Speichert das Wörterbuch in eine andere Datei</translation>
    </message>
    <message>
        <source>&amp;Import...</source>
        <translation>&amp;Importieren...</translation>
    </message>
    <message>
        <source>Adds the words of a TSV or CSV file to the dictionary</source>
        <translation>Fügt dem Wörterbuch die Wörter einer TSV- oder CSV-Datei hinzu</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportieren...</translation>
    </message>
    <message>
        <source>Writes the dictionary as a TSV, CSV or StarDict file</source>
        <translation>Schreibt das Wörterbuch als TSV-, CSV- oder StarDict-Datei</translation>
    </message>
    <message>
        <source>Sa&amp;ve as PDF...</source>
        <translation>&amp;Als PDF speichern...</translation>
    </message>
    <message>
        <source>Writes the dictionary, or the entries found, as a PDF file ready to print</source>
        <translation>Schreibt das Wörterbuch oder die gefundenen Einträge als druckfertige PDF-Datei</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken...</translation>
    </message>
    <message>
        <source>Prints the dictionary, or the entries found</source>
        <translation>Druckt das Wörterbuch oder die gefundenen Einträge</translation>
    </message>
    <message>
        <source>Set &amp;title...</source>
        <translation>&amp;Titel festlegen...</translation>
    </message>
    <message>
        <source>Dictionar&amp;y properties...</source>
        <translation>&amp;Wörterbuch-Eigenschaften...</translation>
    </message>
    <message>
        <source>Shows and edits the dictionary&apos;s description, author, website and e-mail</source>
        <translation>Zeigt und bearbeitet Beschreibung, Autor, Website und E-Mail-Adresse des Wörterbuchs</translation>
    </message>
    <message>
        <source>&amp;Delete words...</source>
        <translation>Wörter &amp;löschen...</translation>
    </message>
    <message>
        <source>Deletes one or more words</source>
        <translation>Löscht ein oder mehrere Wörter</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>Su&amp;chen...</translation>
    </message>
    <message>
        <source>Finds a text in words and descriptions</source>
        <translation>Sucht einen Text in Wörtern und Beschreibungen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Exits the program</source>
        <translation>Beendet das Programm</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Undoes and redoes changes</source>
        <translation>Macht Änderungen rückgängig und stellt sie wieder her</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Undoes the last change</source>
        <translation>Macht die letzte Änderung rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Redoes the last change undone</source>
        <translation>Stellt die zuletzt rückgängig gemachte Änderung wieder her</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Confirmations</source>
        <translation>&amp;Bestätigungen</translation>
    </message>
    <message>
        <source>Confirmation and warning settings</source>
        <translation>Einstellungen für Bestätigungen und Warnungen</translation>
    </message>
    <message>
        <source>&amp;Add new word</source>
        <translation>Neues Wort &amp;hinzufügen</translation>
    </message>
    <message>
        <source>Asks to add new word when Enter was pressed</source>
        <translation>Fragt nach der Eingabetaste, ob das neue Wort hinzugefügt werden soll</translation>
    </message>
    <message>
        <source>&amp;First modification</source>
        <translation>&amp;Erste Änderung</translation>
    </message>
    <message>
        <source>Asks to make the first modification to the dictionary</source>
        <translation>Fragt vor der ersten Änderung am Wörterbuch</translation>
    </message>
    <message>
        <source>&amp;Delete word(s)</source>
        <translation>Wörter &amp;löschen</translation>
    </message>
    <message>
        <source>Asks to delete selected words</source>
        <translation>Fragt vor dem Löschen der ausgewählten Wörter</translation>
    </message>
    <message>
        <source>&amp;Save changes</source>
        <translation>Änderungen &amp;speichern</translation>
    </message>
    <message>
        <source>Asks to save the modified dictionary</source>
        <translation>Fragt, ob das geänderte Wörterbuch gespeichert werden soll</translation>
    </message>
    <message>
        <source>&amp;Exit program</source>
        <translation>Programm &amp;beenden</translation>
    </message>
    <message>
        <source>Asks to exit the program</source>
        <translation>Fragt vor dem Beenden des Programms</translation>
    </message>
    <message>
        <source>&amp;Refreshing interval</source>
        <translation>&amp;Aktualisierungsintervall</translation>
    </message>
    <message>
        <source>Refresh &amp;immediately</source>
        <translation>&amp;Sofort aktualisieren</translation>
    </message>
    <message>
        <source>Refreshes the description panel immediately (after 0 sec)</source>
        <translation>Aktualisiert die Beschreibung sofort (nach 0 s)</translation>
    </message>
    <message>
        <source>Refresh after 0.&amp;1 sec</source>
        <translation>Nach 0,&amp;1 s aktualisieren</translation>
    </message>
    <message>
        <source>Refreshes the description panel after 0.1 (1/10) sec</source>
        <translation>Aktualisiert die Beschreibung nach 0,1 (1/10) s</translation>
    </message>
    <message>
        <source>Refresh after 0.&amp;2 sec</source>
        <translation>Nach 0,&amp;2 s aktualisieren</translation>
    </message>
    <message>
        <source>Refreshes the description panel after 0.2 (1/5) sec</source>
        <translation>Aktualisiert die Beschreibung nach 0,2 (1/5) s</translation>
    </message>
    <message>
        <source>Refresh after 0.&amp;5 sec</source>
        <translation>Nach 0,&amp;5 s aktualisieren</translation>
    </message>
    <message>
        <source>Refreshes the description panel after 0.5 (1/2) sec</source>
        <translation>Aktualisiert die Beschreibung nach 0,5 (1/2) s</translation>
    </message>
    <message>
        <source>Refresh after 1 &amp;sec</source>
        <translation>Nach 1 Se&amp;kunde aktualisieren</translation>
    </message>
    <message>
        <source>Refreshes the description panel after 1 sec</source>
        <translation>Aktualisiert die Beschreibung nach 1 s</translation>
    </message>
    <message>
        <source>Always on &amp;top</source>
        <translation>Immer im &amp;Vordergrund</translation>
    </message>
    <message>
        <source>Makes the panel visible even if inactive</source>
        <translation>Hält das Fenster sichtbar, auch wenn es nicht aktiv ist</translation>
    </message>
    <message>
        <source>Show status &amp;bar</source>
        <translation>&amp;Statusleiste anzeigen</translation>
    </message>
    <message>
        <source>Shows status bar at the bottom of the form</source>
        <translation>Zeigt die Statusleiste am unteren Fensterrand</translation>
    </message>
    <message>
        <source>&amp;Word wrap</source>
        <translation>&amp;Zeilenumbruch</translation>
    </message>
    <message>
        <source>Wraps the lines that are longer than the window</source>
        <translation>Bricht Zeilen um, die länger als das Fenster sind</translation>
    </message>
    <message>
        <source>Autosave s&amp;ettings</source>
        <translation>&amp;Einstellungen automatisch speichern</translation>
    </message>
    <message>
        <source>Saves settings on exit</source>
        <translation>Speichert die Einstellungen beim Beenden</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>About this program</source>
        <translation>Über dieses Programm</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Deletes this word</source>
        <translation>Löscht dieses Wort</translation>
    </message>
</context>
<context>
    <name>lexarion::MainWindow</name>
    <message>
        <source>Not enough memory for &quot;%1&quot;.</source>
        <translation>Nicht genug Speicher für „%1“.</translation>
    </message>
    <message>
        <source>Added: %1
Replaced: %2
Appended: %3
Left alone: %4
Refused: %5</source>
        <translation>Hinzugefügt: %1
Ersetzt: %2
Angehängt: %3
Unverändert: %4
Abgelehnt: %5</translation>
    </message>
    <message numerus="yes">
        <source>%1 lines were joined to an earlier line with the same headword.</source>
        <translation>
            <numerusform>%1 Zeile wurde mit einer früheren Zeile mit demselben Stichwort zusammengeführt.</numerusform>
            <numerusform>%1 Zeilen wurden mit einer früheren Zeile mit demselben Stichwort zusammengeführt.</numerusform>
        </translation>
    </message>
    <message>
        <source>The dictionary is now a Unicode one.</source>
        <translation>Das Wörterbuch ist jetzt ein Unicode-Wörterbuch.</translation>
    </message>
    <message>
        <source>Refused lines:</source>
        <translation>Abgelehnte Zeilen:</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>(%1 more not listed)</source>
        <translation>
            <numerusform>(%1 weitere nicht aufgeführt)</numerusform>
            <numerusform>(%1 weitere nicht aufgeführt)</numerusform>
        </translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation>Warnung: %1</translation>
    </message>
    <message numerus="yes">
        <source>%1 entries with an empty description were left out: StarDict readers cannot show them.</source>
        <translation>
            <numerusform>%1 Eintrag mit leerer Beschreibung wurde ausgelassen: StarDict-Programme können ihn nicht anzeigen.</numerusform>
            <numerusform>%1 Einträge mit leerer Beschreibung wurden ausgelassen: StarDict-Programme können sie nicht anzeigen.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 entries were left out: their headwords hold the character 0 or pass 255 bytes.</source>
        <translation>
            <numerusform>%1 Eintrag wurde ausgelassen: Sein Stichwort enthält das Zeichen 0 oder ist länger als 255 Byte.</numerusform>
            <numerusform>%1 Einträge wurden ausgelassen: Ihre Stichwörter enthalten das Zeichen 0 oder sind länger als 255 Byte.</numerusform>
        </translation>
    </message>
    <message>
        <source>“%1” is not in the dictionary — press Enter to add it</source>
        <translation>„%1“ ist nicht im Wörterbuch — mit der Eingabetaste hinzufügen</translation>
    </message>
    <message>
        <source>,</source>
        <comment>thousands separator</comment>
        <translation>.</translation>
    </message>
    <message>
        <source>Add &quot;%1&quot;</source>
        <translation>Hinzufügen von „%1“</translation>
    </message>
    <message>
        <source>Delete 1 word</source>
        <translation>Löschen von 1 Wort</translation>
    </message>
    <message numerus="yes">
        <source>Delete %1 words</source>
        <translation>
            <numerusform>Löschen von %1 Wort</numerusform>
            <numerusform>Löschen von %1 Wörtern</numerusform>
        </translation>
    </message>
    <message>
        <source>Description of &quot;%1&quot;</source>
        <translation>Beschreibung von „%1“</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Import (1 entry)</source>
        <translation>Import (1 Eintrag)</translation>
    </message>
    <message numerus="yes">
        <source>Import (%1 entries)</source>
        <translation>
            <numerusform>Import (%1 Eintrag)</numerusform>
            <numerusform>Import (%1 Einträge)</numerusform>
        </translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Convert to Unicode</source>
        <translation>Umwandlung in Unicode</translation>
    </message>
    <message>
        <source>Convert to Windows-1250</source>
        <translation>Umwandlung in Windows-1250</translation>
    </message>
    <message numerus="yes">
        <source>Recovery (%1 changes)</source>
        <translation>
            <numerusform>Wiederherstellung (%1 Änderung)</numerusform>
            <numerusform>Wiederherstellung (%1 Änderungen)</numerusform>
        </translation>
    </message>
    <message>
        <source>Splitter</source>
        <translation>Teiler</translation>
    </message>
    <message>
        <source>Status bar</source>
        <translation>Statusleiste</translation>
    </message>
    <message>
        <source>words: ?</source>
        <translation>Wörter: ?</translation>
    </message>
    <message>
        <source>words: %1</source>
        <translation>Wörter: %1</translation>
    </message>
    <message>
        <source>The title dialog is missing.</source>
        <translation>Der Titeldialog fehlt.</translation>
    </message>
    <message>
        <source>This Windows-1250 dictionary cannot hold %1. Convert this dictionary to Unicode? Older versions cannot open Unicode dictionaries.</source>
        <translation>Dieses Windows-1250-Wörterbuch kann %1 nicht aufnehmen. Das Wörterbuch in Unicode umwandeln? Ältere Versionen können Unicode-Wörterbücher nicht öffnen.</translation>
    </message>
    <message>
        <source>%1 cannot be held in Windows-1250 and was stored as &quot;?&quot;</source>
        <translation>%1 ist in Windows-1250 nicht darstellbar und wurde als „?“ gespeichert</translation>
    </message>
    <message>
        <source>Unknown Xelm format</source>
        <translation>Unbekanntes Xelm-Format</translation>
    </message>
    <message>
        <source>An error occured.</source>
        <translation>Ein Fehler ist aufgetreten.</translation>
    </message>
    <message>
        <source>The @ characters at the beginning of lines had to replace with %</source>
        <translation>Die @-Zeichen am Zeilenanfang mussten durch % ersetzt werden</translation>
    </message>
    <message>
        <source>The text format cannot keep every line break of the descriptions: line feeds are saved as line breaks and a line break at the end of a description is dropped. The first description changed is that of &quot;%1&quot;.</source>
        <translation>Das Textformat kann nicht jeden Zeilenumbruch der Beschreibungen erhalten: Zeilenvorschübe werden als Zeilenumbrüche gespeichert, und ein Zeilenumbruch am Ende einer Beschreibung entfällt. Die erste geänderte Beschreibung ist die von „%1“.</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>Undo or Redo, then the step</comment>
        <translation>%1: %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 entries were left out: dictd cannot look up a headword with a line break or without a letter or digit.</source>
        <translation>
            <numerusform>%1 Eintrag wurde ausgelassen: dictd kann kein Stichwort mit Zeilenumbruch oder ohne Buchstabe oder Ziffer nachschlagen.</numerusform>
            <numerusform>%1 Einträge wurden ausgelassen: dictd kann kein Stichwort mit Zeilenumbruch oder ohne Buchstabe oder Ziffer nachschlagen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Word</source>
        <translation>Wort</translation>
    </message>
    <message>
        <source>Type a word to show its description; Enter adds a word the dictionary does not have</source>
        <translation>Geben Sie ein Wort ein, um seine Beschreibung zu sehen; Eingabe fügt ein Wort hinzu, das das Wörterbuch nicht hat</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>Wörter</translation>
    </message>
    <message>
        <source>The words of the dictionary; choosing one shows its description</source>
        <translation>Die Wörter des Wörterbuchs; die Auswahl eines Wortes zeigt seine Beschreibung</translation>
    </message>
    <message>
        <source>The word whose description is shown</source>
        <translation>Das Wort, dessen Beschreibung angezeigt wird</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>The description (translation) of the shown word</source>
        <translation>Die Beschreibung (Übersetzung) des angezeigten Wortes</translation>
    </message>
    <message>
        <source>Notes and the number of words</source>
        <translation>Hinweise und die Anzahl der Wörter</translation>
    </message>
    <message>
        <source>Importing “%1”...</source>
        <translation>„%1“ wird importiert...</translation>
    </message>
    <message>
        <source>Exporting “%1”...</source>
        <translation>„%1“ wird exportiert...</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>“%1” was written.</source>
        <translation>„%1“ wurde geschrieben.</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>author</source>
        <translation>Autor</translation>
    </message>
    <message>
        <source>website</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>e-mail</source>
        <translation>E-Mail-Adresse</translation>
    </message>
    <message>
        <source>The Windows-1250 formats have no place for the dictionary&apos;s properties (%1): the file was saved without them. Save the dictionary as a Unicode one to keep them.</source>
        <translation>Die Windows-1250-Formate haben keinen Platz für die Eigenschaften des Wörterbuchs (%1): Die Datei wurde ohne sie gespeichert. Speichern Sie das Wörterbuch als Unicode-Wörterbuch, um sie zu behalten.</translation>
    </message>
    <message>
        <source>1 entry with an empty description was left out: StarDict readers cannot show it.</source>
        <translation>1 Eintrag mit leerer Beschreibung wurde ausgelassen: StarDict-Programme können ihn nicht anzeigen.</translation>
    </message>
    <message>
        <source>1 entry was left out: its headword holds the character 0 or passes 255 bytes.</source>
        <translation>1 Eintrag wurde ausgelassen: Sein Stichwort enthält das Zeichen 0 oder ist länger als 255 Byte.</translation>
    </message>
    <message>
        <source>1 entry was left out: dictd cannot look up a headword with a line break or without a letter or digit.</source>
        <translation>1 Eintrag wurde ausgelassen: dictd kann kein Stichwort mit Zeilenumbruch oder ohne Buchstabe oder Ziffer nachschlagen.</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Zusammenführung</translation>
    </message>
</context>
<context>
    <name>lexarion::PropertiesDialog</name>
    <message>
        <source>Only Unicode dictionaries keep these properties in their file.</source>
        <translation>Nur Unicode-Wörterbücher bewahren diese Eigenschaften in ihrer Datei auf.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Dictionary properties</source>
        <translation>Wörterbuch-Eigenschaften</translation>
    </message>
    <message>
        <source>&amp;Description (authors, licence):</source>
        <translation>&amp;Beschreibung (Autoren, Lizenz):</translation>
    </message>
    <message>
        <source>&amp;Author:</source>
        <translation>&amp;Autor:</translation>
    </message>
    <message>
        <source>&amp;Website:</source>
        <translation>&amp;Website:</translation>
    </message>
    <message>
        <source>&amp;E-mail:</source>
        <translation>&amp;E-Mail-Adresse:</translation>
    </message>
</context>
<context>
    <name>lexarion::RecentFilesMenu</name>
    <message>
        <source>&amp;Recent files</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Opens a dictionary used lately</source>
        <translation>Öffnet ein zuletzt verwendetes Wörterbuch</translation>
    </message>
</context>
<context>
    <name>lexarion::SearchPanel</name>
    <message>
        <source>1 entry found</source>
        <translation>1 Eintrag gefunden</translation>
    </message>
    <message>
        <source>1 entry found so far…</source>
        <translation>Bisher 1 Eintrag gefunden…</translation>
    </message>
    <message numerus="yes">
        <source>%1 entries found</source>
        <translation>
            <numerusform>%1 Eintrag gefunden</numerusform>
            <numerusform>%1 Einträge gefunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 entries found so far…</source>
        <translation>
            <numerusform>Bisher %1 Eintrag gefunden…</numerusform>
            <numerusform>Bisher %1 Einträge gefunden…</numerusform>
        </translation>
    </message>
    <message>
        <source>Word</source>
        <translation>Wort</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Text to find in words and descriptions</source>
        <translation>In Wörtern und Beschreibungen zu suchender Text</translation>
    </message>
    <message>
        <source>Finds the text in words and descriptions (Enter shows the entry, Esc closes)</source>
        <translation>Sucht den Text in Wörtern und Beschreibungen (Eingabe zeigt den Eintrag, Esc schließt)</translation>
    </message>
    <message>
        <source>Found entries (Enter or a click shows the entry)</source>
        <translation>Gefundene Einträge (Eingabe oder Klick zeigt den Eintrag)</translation>
    </message>
    <message>
        <source>Text to find in words and descriptions; Enter shows the entry, Esc closes</source>
        <translation>Text, der in Wörtern und Beschreibungen gesucht wird; Eingabe zeigt den Eintrag, Esc schließt</translation>
    </message>
    <message>
        <source>Found entries</source>
        <translation>Gefundene Einträge</translation>
    </message>
    <message>
        <source>Entries whose word or description holds the text; Enter or a click shows the entry</source>
        <translation>Einträge, deren Wort oder Beschreibung den Text enthält; Eingabe oder ein Klick zeigt den Eintrag</translation>
    </message>
    <message>
        <source>How many entries were found</source>
        <translation>Wie viele Einträge gefunden wurden</translation>
    </message>
</context>
<context>
    <name>lexarion::TitleDialog</name>
    <message>
        <source>Name of the dictionary:</source>
        <translation>Name des Wörterbuchs:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>Speichern unter...</translation>
    </message>
</context>
<context>
    <name>lexarion::WordListPane</name>
    <message>
        <source>List of words (press Enter to add new word)</source>
        <translation>Wortliste (Eingabetaste fügt ein neues Wort hinzu)</translation>
    </message>
</context>
</TS>
