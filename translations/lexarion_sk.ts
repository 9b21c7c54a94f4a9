<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sk">
<context>
    <name>FileDialogs</name>
    <message>
        <source>Xelm files (*.dic)</source>
        <translation>Súbory Xelm (*.dic)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Všetky súbory (*.*)</translation>
    </message>
    <message>
        <source>Xelm file (*.dic)</source>
        <translation>Súbor Xelm (*.dic)</translation>
    </message>
    <message>
        <source>Xelm text file (*.dic)</source>
        <translation>Textový súbor Xelm (*.dic)</translation>
    </message>
    <message>
        <source>Unicode Xelm file (*.dic)</source>
        <translation>Súbor Xelm v Unicode (*.dic)</translation>
    </message>
    <message>
        <source>Unicode Xelm text file (*.dic)</source>
        <translation>Textový súbor Xelm v Unicode (*.dic)</translation>
    </message>
    <message>
        <source>TSV files (*.tsv *.txt)</source>
        <translation>Súbory TSV (*.tsv *.txt)</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Súbory CSV (*.csv)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Všetky súbory (*)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Otvoriť</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Uložiť ako</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>TSV file (*.tsv)</source>
        <translation>Súbor TSV (*.tsv)</translation>
    </message>
    <message>
        <source>CSV file (*.csv)</source>
        <translation>Súbor CSV (*.csv)</translation>
    </message>
    <message>
        <source>StarDict dictionary (*.ifo)</source>
        <translation>Slovník StarDict (*.ifo)</translation>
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
        <translation>Uložiť ako PDF</translation>
    </message>
    <message>
        <source>PDF file (*.pdf)</source>
        <translation>Súbor PDF (*.pdf)</translation>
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
        <translation>Heslá obsahujúce „%1“: %2</translation>
    </message>
    <message>
        <source>Find found no entries: there is nothing to print.</source>
        <translation>Hľadanie nenašlo žiadne heslá: nie je čo tlačiť.</translation>
    </message>
    <message>
        <source>The printer could not be started.</source>
        <translation>Tlačiareň sa nepodarilo spustiť.</translation>
    </message>
    <message>
        <source>Printing...</source>
        <translation>Tlač...</translation>
    </message>
    <message>
        <source>Exporting “%1”...</source>
        <translation>Exportuje sa „%1“...</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>&amp;Yes</source>
        <translation>Án&amp;o</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nie</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušiť</translation>
    </message>
</context>
<context>
    <name>QProgressDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Zrušiť</translation>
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
        <translation>domovská stránka:</translation>
    </message>
    <message>
        <source>e-mail (personal):</source>
        <translation>e-mail (súkromný):</translation>
    </message>
    <message>
        <source>e-mail (work):</source>
        <translation>e-mail (pracovný):</translation>
    </message>
    <message>
        <source>validation:</source>
        <translation>platnosť:</translation>
    </message>
    <message>
        <source>updated by:</source>
        <translation>aktualizoval:</translation>
    </message>
    <message>
        <source>About</source>
        <translation>O programe</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>June 2001 &amp; May/August 2002 &amp; Nov 2003</source>
        <translation>jún 2001 &amp; máj/august 2002 &amp; november 2003</translation>
    </message>
</context>
<context>
    <name>lexarion::ConflictsDialog</name>
    <message>
        <source>(removed)</source>
        <translation>(odstránené)</translation>
    </message>
    <message>
        <source>Conflicts of the merge</source>
        <translation>Konflikty zlúčenia</translation>
    </message>
    <message>
        <source>Headword</source>
        <translation>Heslo</translation>
    </message>
    <message>
        <source>Ours</source>
        <translation>Naše</translation>
    </message>
    <message>
        <source>Theirs</source>
        <translation>Ich</translation>
    </message>
    <message>
        <source>Both sides changed these entries. Keep one side&apos;s description or both; those left for later keep their markers, which Find finds.</source>
        <translation>Obe strany zmenili tieto heslá. Ponechajte popis jednej strany alebo oba; heslá ponechané na neskôr si zachovajú značky, ktoré nájde Hľadať.</translation>
    </message>
    <message>
        <source>Keep &amp;Ours</source>
        <translation>Ponechať &amp;naše</translation>
    </message>
    <message>
        <source>Keep &amp;Theirs</source>
        <translation>Ponechať &amp;ich</translation>
    </message>
    <message>
        <source>Keep &amp;Both</source>
        <translation>Ponechať &amp;oboje</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Vybrať &amp;všetko</translation>
    </message>
    <message>
        <source>&amp;Find the Rest</source>
        <translation>Nájsť &amp;zvyšné</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavrieť</translation>
    </message>
    <message>
        <source>Entries changed since the merge were left as they are.</source>
        <translation>Heslá zmenené po zlúčení boli ponechané bez zmeny.</translation>
    </message>
</context>
<context>
    <name>lexarion::DeleteWordsDialog</name>
    <message>
        <source>Delete selected words?</source>
        <translation>Vymazať vybrané slová?</translation>
    </message>
    <message>
        <source>Delete words</source>
        <translation>Vymazať slová</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Lists only the words that begin with this text</source>
        <translation>Zobrazí len slová, ktoré sa začínajú týmto textom</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Vymazať</translation>
    </message>
    <message>
        <source>Words to delete</source>
        <translation>Slová na vymazanie</translation>
    </message>
    <message>
        <source>Select the words to delete, then press Delete</source>
        <translation>Vyberte slová na vymazanie a stlačte Vymazať</translation>
    </message>
    <message>
        <source>Deletes the selected words</source>
        <translation>Vymaže vybrané slová</translation>
    </message>
</context>
<context>
    <name>lexarion::EntryPane</name>
    <message>
        <source>Current word</source>
        <translation>Aktuálne slovo</translation>
    </message>
    <message>
        <source>Word description (translation)</source>
        <translation>Popis slova (preklad)</translation>
    </message>
    <message>
        <source>Add new word?</source>
        <translation>Pridať nové slovo?</translation>
    </message>
    <message>
        <source>Modify dictionary?</source>
        <translation>Zmeniť slovník?</translation>
    </message>
    <message>
        <source>Modify description?</source>
        <translation>Zmeniť popis?</translation>
    </message>
</context>
<context>
    <name>lexarion::FileSession</name>
    <message>
        <source>Save changes?</source>
        <translation>Uložiť zmeny?</translation>
    </message>
    <message>
        <source>Exit program?</source>
        <translation>Ukončiť program?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušiť</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Bez názvu</translation>
    </message>
    <message>
        <source>These changes could not be applied:</source>
        <translation>Tieto zmeny nebolo možné použiť:</translation>
    </message>
    <message>
        <source>“%1” was changed by another program since it was opened.</source>
        <translation>Súbor „%1“ bol od otvorenia zmenený iným programom.</translation>
    </message>
    <message>
        <source>Unsaved changes cannot be written down for recovery: %1</source>
        <translation>Neuložené zmeny nemožno zaznamenať na obnovenie: %1</translation>
    </message>
    <message>
        <source>“%1” is no longer on disk; Save writes it again.</source>
        <translation>Súbor „%1“ už na disku nie je; Uložiť ho zapíše znova.</translation>
    </message>
    <message>
        <source>“%1” was changed by another program and has been loaded again.</source>
        <translation>Súbor „%1“ zmenil iný program a bol znova načítaný.</translation>
    </message>
    <message>
        <source>“%1” was changed by another program; Save will ask before overwriting it.</source>
        <translation>Súbor „%1“ zmenil iný program; Uložiť sa pred prepísaním opýta.</translation>
    </message>
    <message>
        <source>Unsaved changes to an untitled dictionary from %1 were found (1 change). Recover them?</source>
        <translation>Našli sa neuložené zmeny nepomenovaného slovníka z %1 (1 zmena). Obnoviť ich?</translation>
    </message>
    <message numerus="yes">
        <source>Unsaved changes to an untitled dictionary from %1 were found (%2 changes). Recover them?</source>
        <translation>
            <numerusform>Našli sa neuložené zmeny nepomenovaného slovníka z %1 (%2 zmena). Obnoviť ich?</numerusform>
            <numerusform>Našli sa neuložené zmeny nepomenovaného slovníka z %1 (%2 zmeny). Obnoviť ich?</numerusform>
            <numerusform>Našli sa neuložené zmeny nepomenovaného slovníka z %1 (%2 zmien). Obnoviť ich?</numerusform>
        </translation>
    </message>
    <message>
        <source>Unsaved changes to “%1” from %2 were found (1 change). Recover them?</source>
        <translation>Našli sa neuložené zmeny slovníka „%1“ z %2 (1 zmena). Obnoviť ich?</translation>
    </message>
    <message numerus="yes">
        <source>Unsaved changes to “%1” from %2 were found (%3 changes). Recover them?</source>
        <translation>
            <numerusform>Našli sa neuložené zmeny slovníka „%1“ z %2 (%3 zmena). Obnoviť ich?</numerusform>
            <numerusform>Našli sa neuložené zmeny slovníka „%1“ z %2 (%3 zmeny). Obnoviť ich?</numerusform>
            <numerusform>Našli sa neuložené zmeny slovníka „%1“ z %2 (%3 zmien). Obnoviť ich?</numerusform>
        </translation>
    </message>
    <message>
        <source>“%1” was changed since; changes that no longer apply will be listed.</source>
        <translation>Súbor „%1“ bol medzitým zmenený; zmeny, ktoré už nemožno použiť, budú vypísané.</translation>
    </message>
    <message>
        <source>The unsaved changes could not be read (%1) and were kept aside.</source>
        <translation>Neuložené zmeny sa nepodarilo prečítať (%1) a boli odložené bokom.</translation>
    </message>
    <message>
        <source>Some changes could not be read and were kept aside.</source>
        <translation>Niektoré zmeny sa nepodarilo prečítať a boli odložené bokom.</translation>
    </message>
    <message>
        <source>1 change could not be read and was kept aside.</source>
        <translation>1 zmenu sa nepodarilo prečítať a bola odložená bokom.</translation>
    </message>
    <message numerus="yes">
        <source>%1 changes could not be read and were kept aside.</source>
        <translation>
            <numerusform>%1 zmenu sa nepodarilo prečítať a bola odložená bokom.</numerusform>
            <numerusform>%1 zmeny sa nepodarilo prečítať a boli odložené bokom.</numerusform>
            <numerusform>%1 zmien sa nepodarilo prečítať a boli odložené bokom.</numerusform>
        </translation>
    </message>
    <message>
        <source>“%1” is being written by lexarion-tool (process %2 on an unknown host).</source>
        <translation>Súbor „%1“ práve zapisuje lexarion-tool (proces %2 na neznámom počítači).</translation>
    </message>
    <message>
        <source>“%1” is open in another Lexarion window (process %2 on an unknown host).</source>
        <translation>Súbor „%1“ je otvorený v inom okne programu Lexarion (proces %2 na neznámom počítači).</translation>
    </message>
    <message>
        <source>“%1” is being written by lexarion-tool (process %2 on %3).</source>
        <translation>Súbor „%1“ práve zapisuje lexarion-tool (proces %2 na počítači %3).</translation>
    </message>
    <message>
        <source>“%1” is open in another Lexarion window (process %2 on %3).</source>
        <translation>Súbor „%1“ je otvorený v inom okne programu Lexarion (proces %2 na počítači %3).</translation>
    </message>
    <message>
        <source>&amp;Open anyway</source>
        <translation>&amp;Napriek tomu otvoriť</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>&amp;Prepísať</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Uložiť &amp;ako...</translation>
    </message>
    <message>
        <source>Unsaved changes were found but not offered: their journal belongs to another user. It was left alone.</source>
        <translation>Našli sa neuložené zmeny, ale neboli ponúknuté: ich denník patrí inému používateľovi. Bol ponechaný bez zmeny.</translation>
    </message>
    <message>
        <source>Unsaved changes were found but not offered: their journal can be written by other users. It was left alone.</source>
        <translation>Našli sa neuložené zmeny, ale neboli ponúknuté: do ich denníka môžu zapisovať iní používatelia. Bol ponechaný bez zmeny.</translation>
    </message>
    <message>
        <source>Loading “%1”...</source>
        <translation>Načítava sa „%1“...</translation>
    </message>
    <message>
        <source>“%1” looks like UTF-8 text. Open it as a Unicode dictionary?</source>
        <translation>„%1“ vyzerá ako text v UTF-8. Otvoriť ho ako slovník v Unicode?</translation>
    </message>
    <message>
        <source>&amp;Merge</source>
        <translation>&amp;Zlúčiť</translation>
    </message>
    <message>
        <source>“%1” as it was opened could not be found again, so both versions were joined: entries removed on either side were kept.</source>
        <translation>Súbor „%1“ v stave pri otvorení už nebol k dispozícii, preto boli obe verzie spojené: heslá odstránené na ktorejkoľvek strane zostali zachované.</translation>
    </message>
    <message>
        <source>“%1” has 1 conflicting copy made by a file synchronisation program.</source>
        <translation>Súbor „%1“ má 1 konfliktnú kópiu vytvorenú programom na synchronizáciu súborov.</translation>
    </message>
    <message numerus="yes">
        <source>“%1” has %2 conflicting copies made by a file synchronisation program.</source>
        <translation>
            <numerusform>Súbor „%1“ má %2 konfliktnú kópiu vytvorenú programom na synchronizáciu súborov.</numerusform>
            <numerusform>Súbor „%1“ má %2 konfliktné kópie vytvorené programom na synchronizáciu súborov.</numerusform>
            <numerusform>Súbor „%1“ má %2 konfliktných kópií vytvorených programom na synchronizáciu súborov.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Not now</source>
        <translation>&amp;Teraz nie</translation>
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
        <translation>Heslá, ktoré slovník už obsahuje</translation>
    </message>
    <message>
        <source>&amp;Keep the existing description</source>
        <translation>&amp;Ponechať existujúci popis</translation>
    </message>
    <message>
        <source>&amp;Replace it with the imported one</source>
        <translation>&amp;Nahradiť ho importovaným</translation>
    </message>
    <message>
        <source>&amp;Append the imported one on a new line</source>
        <translation>Pripojiť importovaný na nový &amp;riadok</translation>
    </message>
    <message>
        <source>Import StarDict &amp;synonyms as entries pointing to their headword</source>
        <translation>Importovať &amp;synonymá StarDictu ako heslá odkazujúce na svoje heslo</translation>
    </message>
</context>
<context>
    <name>lexarion::LanguageMenu</name>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Jazyk</translation>
    </message>
    <message>
        <source>The language whose alphabet orders a Unicode dictionary</source>
        <translation>Jazyk, podľa ktorého abecedy sa radí slovník v Unicode</translation>
    </message>
    <message>
        <source>&amp;No language (root order)</source>
        <translation>&amp;Bez jazyka (základné radenie)</translation>
    </message>
</context>
<context>
    <name>lexarion::MainMenus</name>
    <message>
        <source>&amp;Dictionary</source>
        <translation>&amp;Slovník</translation>
    </message>
    <message>
        <source>Dictionary file commands</source>
        <translation>Príkazy pre súbor slovníka</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nový</translation>
    </message>
    <message>
        <source>Deletes all words</source>
        <translation>Vymaže všetky slová</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Otvoriť...</translation>
    </message>
    <message>
        <source>Loads dictionary from a file</source>
        <translation>Načíta slovník zo súboru</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Uložiť</translation>
    </message>
    <message>
        <source>Saves dictionary to the file</source>
        <translation>Uloží slovník do jeho súboru</translation>
    </message>
    <message>
        <source>Save &amp;as...</source>
        <translation>Uložiť &amp;ako...</translation>
    </message>
    <message>
        <source>Saves dictionary to a file</source>
        <translation>Uloží slovník do zvoleného súboru</translation>
    </message>
    <message>
        <source>&amp;Import...</source>
        <translation>&amp;Importovať...</translation>
    </message>
    <message>
        <source>Adds the words of a TSV or CSV file to the dictionary</source>
        <translation>Pridá do slovníka slová zo súboru TSV alebo CSV</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportovať...</translation>
    </message>
    <message>
        <source>Writes the dictionary as a TSV, CSV or StarDict file</source>
        <translation>Zapíše slovník ako súbor TSV, CSV alebo StarDict</translation>
    </message>
    <message>
        <source>Sa&amp;ve as PDF...</source>
        <translation>Uložiť ako PD&amp;F...</translation>
    </message>
    <message>
        <source>Writes the dictionary, or the entries found, as a PDF file ready to print</source>
        <translation>Zapíše slovník alebo nájdené heslá ako súbor PDF pripravený na tlač</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Tlačiť...</translation>
    </message>
    <message>
        <source>Prints the dictionary, or the entries found</source>
        <translation>Vytlačí slovník alebo nájdené heslá</translation>
    </message>
    <message>
        <source>Set &amp;title...</source>
        <translation>Nastaviť ná&amp;zov...</translation>
    </message>
    <message>
        <source>Dictionar&amp;y properties...</source>
        <translation>V&amp;lastnosti slovníka...</translation>
    </message>
    <message>
        <source>Shows and edits the dictionary&apos;s description, author, website and e-mail</source>
        <translation>Zobrazí a upraví opis, autora, web a e-mail slovníka</translation>
    </message>
    <message>
        <source>&amp;Delete words...</source>
        <translation>&amp;Vymazať slová...</translation>
    </message>
    <message>
        <source>Deletes one or more words</source>
        <translation>Vymaže jedno alebo viac slov</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Hľadať...</translation>
    </message>
    <message>
        <source>Finds a text in words and descriptions</source>
        <translation>Hľadá text v slovách a popisoch</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Koniec</translation>
    </message>
    <message>
        <source>Exits the program</source>
        <translation>Ukončí program</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>Úp&amp;ravy</translation>
    </message>
    <message>
        <source>Undoes and redoes changes</source>
        <translation>Vracia a opakuje zmeny</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Späť</translation>
    </message>
    <message>
        <source>Undoes the last change</source>
        <translation>Vráti poslednú zmenu</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Znova</translation>
    </message>
    <message>
        <source>Redoes the last change undone</source>
        <translation>Znova vykoná poslednú vrátenú zmenu</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Možnosti</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Predvoľby</translation>
    </message>
    <message>
        <source>&amp;Confirmations</source>
        <translation>&amp;Potvrdenia</translation>
    </message>
    <message>
        <source>Confirmation and warning settings</source>
        <translation>Nastavenia potvrdení a upozornení</translation>
    </message>
    <message>
        <source>&amp;Add new word</source>
        <translation>&amp;Pridanie nového slova</translation>
    </message>
    <message>
        <source>Asks to add new word when Enter was pressed</source>
        <translation>Po stlačení Enter sa opýta, či pridať nové slovo</translation>
    </message>
    <message>
        <source>&amp;First modification</source>
        <translation>P&amp;rvá zmena</translation>
    </message>
    <message>
        <source>Asks to make the first modification to the dictionary</source>
        <translation>Opýta sa pred prvou zmenou slovníka</translation>
    </message>
    <message>
        <source>&amp;Delete word(s)</source>
        <translation>&amp;Vymazanie slov</translation>
    </message>
    <message>
        <source>Asks to delete selected words</source>
        <translation>Opýta sa pred vymazaním vybraných slov</translation>
    </message>
    <message>
        <source>&amp;Save changes</source>
        <translation>&amp;Uloženie zmien</translation>
    </message>
    <message>
        <source>Asks to save the modified dictionary</source>
        <translation>Opýta sa, či uložiť zmenený slovník</translation>
    </message>
    <message>
        <source>&amp;Exit program</source>
        <translation>U&amp;končenie programu</translation>
    </message>
    <message>
        <source>Asks to exit the program</source>
        <translation>Opýta sa pred ukončením programu</translation>
    </message>
    <message>
        <source>&amp;Refreshing interval</source>
        <translation>&amp;Interval obnovovania</translation>
    </message>
    <message>
        <source>Refresh &amp;immediately</source>
        <translation>Obnoviť &amp;okamžite</translation>
    </message>
    <message>
        <source>Refreshes the description panel immediately (after 0 sec)</source>
        <translation>Obnoví panel s popisom okamžite (po 0 s)</translation>
    </message>
    <message>
        <source>Refresh after 0.&amp;1 sec</source>
        <translation>Obnoviť po 0,&amp;1 s</translation>
    </message>
    <message>
        <source>Refreshes the description panel after 0.1 (1/10) sec</source>
        <translation>Obnoví panel s popisom po 0,1 (1/10) s</translation>
    </message>
    <message>
        <source>Refresh after 0.&amp;2 sec</source>
        <translation>Obnoviť po 0,&amp;2 s</translation>
    </message>
    <message>
        <source>Refreshes the description panel after 0.2 (1/5) sec</source>
        <translation>Obnoví panel s popisom po 0,2 (1/5) s</translation>
    </message>
    <message>
        <source>Refresh after 0.&amp;5 sec</source>
        <translation>Obnoviť po 0,&amp;5 s</translation>
    </message>
    <message>
        <source>Refreshes the description panel after 0.5 (1/2) sec</source>
        <translation>Obnoví panel s popisom po 0,5 (1/2) s</translation>
    </message>
    <message>
        <source>Refresh after 1 &amp;sec</source>
        <translation>Obnoviť po 1 &amp;s</translation>
    </message>
    <message>
        <source>Refreshes the description panel after 1 sec</source>
        <translation>Obnoví panel s popisom po 1 s</translation>
    </message>
    <message>
        <source>Always on &amp;top</source>
        <translation>&amp;Vždy navrchu</translation>
    </message>
    <message>
        <source>Makes the panel visible even if inactive</source>
        <translation>Okno zostane viditeľné, aj keď nie je aktívne</translation>
    </message>
    <message>
        <source>Show status &amp;bar</source>
        <translation>Zobraziť &amp;stavový riadok</translation>
    </message>
    <message>
        <source>Shows status bar at the bottom of the form</source>
        <translation>Zobrazí stavový riadok v dolnej časti okna</translation>
    </message>
    <message>
        <source>&amp;Word wrap</source>
        <translation>&amp;Zalamovať riadky</translation>
    </message>
    <message>
        <source>Wraps the lines that are longer than the window</source>
        <translation>Zalomí riadky dlhšie ako okno</translation>
    </message>
    <message>
        <source>Autosave s&amp;ettings</source>
        <translation>&amp;Automaticky ukladať nastavenia</translation>
    </message>
    <message>
        <source>Saves settings on exit</source>
        <translation>Pri ukončení uloží nastavenia</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Pomocník</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Pomocník</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;O programe</translation>
    </message>
    <message>
        <source>About this program</source>
        <translation>O tomto programe</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Vymazať</translation>
    </message>
    <message>
        <source>Deletes this word</source>
        <translation>Vymaže toto slovo</translation>
    </message>
</context>
<context>
    <name>lexarion::MainWindow</name>
    <message>
        <source>Not enough memory for &quot;%1&quot;.</source>
        <translation>Na „%1“ nie je dosť pamäte.</translation>
    </message>
    <message>
        <source>Added: %1
Replaced: %2
Appended: %3
Left alone: %4
Refused: %5</source>
        <translation>Pridané: %1
Nahradené: %2
Pripojené: %3
Ponechané: %4
Odmietnuté: %5</translation>
    </message>
    <message numerus="yes">
        <source>%1 lines were joined to an earlier line with the same headword.</source>
        <translation>
            <numerusform>%1 riadok bol pripojený k predchádzajúcemu riadku s rovnakým heslom.</numerusform>
            <numerusform>%1 riadky boli pripojené k predchádzajúcim riadkom s rovnakým heslom.</numerusform>
            <numerusform>%1 riadkov bolo pripojených k predchádzajúcim riadkom s rovnakým heslom.</numerusform>
        </translation>
    </message>
    <message>
        <source>The dictionary is now a Unicode one.</source>
        <translation>Slovník je teraz v Unicode.</translation>
    </message>
    <message>
        <source>Refused lines:</source>
        <translation>Odmietnuté riadky:</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>riadok %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>(%1 more not listed)</source>
        <translation>
            <numerusform>(%1 ďalší neuvedený)</numerusform>
            <numerusform>(%1 ďalšie neuvedené)</numerusform>
            <numerusform>(%1 ďalších neuvedených)</numerusform>
        </translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation>Upozornenie: %1</translation>
    </message>
    <message numerus="yes">
        <source>%1 entries with an empty description were left out: StarDict readers cannot show them.</source>
        <translation>
            <numerusform>%1 heslo s prázdnym popisom bolo vynechané: čítačky StarDict ho nedokážu zobraziť.</numerusform>
            <numerusform>%1 heslá s prázdnym popisom boli vynechané: čítačky StarDict ich nedokážu zobraziť.</numerusform>
            <numerusform>%1 hesiel s prázdnym popisom bolo vynechaných: čítačky StarDict ich nedokážu zobraziť.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 entries were left out: their headwords hold the character 0 or pass 255 bytes.</source>
        <translation>
            <numerusform>%1 heslo bolo vynechané: obsahuje znak 0 alebo je dlhšie ako 255 bajtov.</numerusform>
            <numerusform>%1 heslá boli vynechané: obsahujú znak 0 alebo sú dlhšie ako 255 bajtov.</numerusform>
            <numerusform>%1 hesiel bolo vynechaných: obsahujú znak 0 alebo sú dlhšie ako 255 bajtov.</numerusform>
        </translation>
    </message>
    <message>
        <source>“%1” is not in the dictionary — press Enter to add it</source>
        <translation>„%1“ v slovníku nie je — pridáte ho klávesom Enter</translation>
    </message>
    <message>
        <source>,</source>
        <comment>thousands separator</comment>
        <translation>&#xa0;</translation>
    </message>
    <message>
        <source>Add &quot;%1&quot;</source>
        <translation>pridanie „%1“</translation>
    </message>
    <message>
        <source>Delete 1 word</source>
        <translation>vymazanie 1 slova</translation>
    </message>
    <message numerus="yes">
        <source>Delete %1 words</source>
        <translation>
            <numerusform>vymazanie %1 slova</numerusform>
            <numerusform>vymazanie %1 slov</numerusform>
            <numerusform>vymazanie %1 slov</numerusform>
        </translation>
    </message>
    <message>
        <source>Description of &quot;%1&quot;</source>
        <translation>popis „%1“</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>názov</translation>
    </message>
    <message>
        <source>Import (1 entry)</source>
        <translation>import (1 heslo)</translation>
    </message>
    <message numerus="yes">
        <source>Import (%1 entries)</source>
        <translation>
            <numerusform>import (%1 heslo)</numerusform>
            <numerusform>import (%1 heslá)</numerusform>
            <numerusform>import (%1 hesiel)</numerusform>
        </translation>
    </message>
    <message>
        <source>Language</source>
        <translation>jazyk</translation>
    </message>
    <message>
        <source>Convert to Unicode</source>
        <translation>prevod do Unicode</translation>
    </message>
    <message>
        <source>Convert to Windows-1250</source>
        <translation>prevod do Windows-1250</translation>
    </message>
    <message numerus="yes">
        <source>Recovery (%1 changes)</source>
        <translation>
            <numerusform>obnova (%1 zmena)</numerusform>
            <numerusform>obnova (%1 zmeny)</numerusform>
            <numerusform>obnova (%1 zmien)</numerusform>
        </translation>
    </message>
    <message>
        <source>Splitter</source>
        <translation>Rozdeľovač</translation>
    </message>
    <message>
        <source>Status bar</source>
        <translation>Stavový riadok</translation>
    </message>
    <message>
        <source>words: ?</source>
        <translation>počet slov: ?</translation>
    </message>
    <message>
        <source>words: %1</source>
        <translation>počet slov: %1</translation>
    </message>
    <message>
        <source>The title dialog is missing.</source>
        <translation>Chýba dialóg pre názov.</translation>
    </message>
    <message>
        <source>This Windows-1250 dictionary cannot hold %1. Convert this dictionary to Unicode? Older versions cannot open Unicode dictionaries.</source>
        <translation>Tento slovník vo Windows-1250 nemôže obsahovať %1. Previesť slovník do Unicode? Staršie verzie slovníky v Unicode neotvoria.</translation>
    </message>
    <message>
        <source>%1 cannot be held in Windows-1250 and was stored as &quot;?&quot;</source>
        <translation>%1 sa nedá vo Windows-1250 uložiť, uložené ako „?“</translation>
    </message>
    <message>
        <source>Unknown Xelm format</source>
        <translation>Neznámy formát Xelm</translation>
    </message>
    <message>
        <source>An error occured.</source>
        <translation>Vyskytla sa chyba.</translation>
    </message>
    <message>
        <source>The @ characters at the beginning of lines had to replace with %</source>
        <translation>Znaky @ na začiatku riadkov bolo nutné nahradiť znakom %</translation>
    </message>
    <message>
        <source>The text format cannot keep every line break of the descriptions: line feeds are saved as line breaks and a line break at the end of a description is dropped. The first description changed is that of &quot;%1&quot;.</source>
        <translation>Textový formát nedokáže zachovať všetky konce riadkov v popisoch: odriadkovania sa uložia ako konce riadkov a koniec riadka na konci popisu sa vynechá. Prvý zmenený popis je pri hesle „%1“.</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>Undo or Redo, then the step</comment>
        <translation>%1: %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 entries were left out: dictd cannot look up a headword with a line break or without a letter or digit.</source>
        <translation>
            <numerusform>%1 heslo bolo vynechané: dictd nevie vyhľadať heslo so zalomením riadka alebo bez písmena či číslice.</numerusform>
            <numerusform>%1 heslá boli vynechané: dictd nevie vyhľadať heslo so zalomením riadka alebo bez písmena či číslice.</numerusform>
            <numerusform>%1 hesiel bolo vynechaných: dictd nevie vyhľadať heslo so zalomením riadka alebo bez písmena či číslice.</numerusform>
        </translation>
    </message>
    <message>
        <source>Word</source>
        <translation>Slovo</translation>
    </message>
    <message>
        <source>Type a word to show its description; Enter adds a word the dictionary does not have</source>
        <translation>Napíšte slovo a zobrazí sa jeho popis; Enter pridá slovo, ktoré slovník nemá</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>Slová</translation>
    </message>
    <message>
        <source>The words of the dictionary; choosing one shows its description</source>
        <translation>Slová slovníka; výberom slova sa zobrazí jeho popis</translation>
    </message>
    <message>
        <source>The word whose description is shown</source>
        <translation>Slovo, ktorého popis je zobrazený</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Popis</translation>
    </message>
    <message>
        <source>The description (translation) of the shown word</source>
        <translation>Popis (preklad) zobrazeného slova</translation>
    </message>
    <message>
        <source>Notes and the number of words</source>
        <translation>Poznámky a počet slov</translation>
    </message>
    <message>
        <source>Importing “%1”...</source>
        <translation>Importuje sa „%1“...</translation>
    </message>
    <message>
        <source>Exporting “%1”...</source>
        <translation>Exportuje sa „%1“...</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Zmenené</translation>
    </message>
    <message>
        <source>“%1” was written.</source>
        <translation>Súbor „%1“ bol zapísaný.</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Vlastnosti</translation>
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
        <translation>web</translation>
    </message>
    <message>
        <source>e-mail</source>
        <translation>e-mail</translation>
    </message>
    <message>
        <source>The Windows-1250 formats have no place for the dictionary&apos;s properties (%1): the file was saved without them. Save the dictionary as a Unicode one to keep them.</source>
        <translation>Formáty Windows-1250 nemajú miesto pre vlastnosti slovníka (%1): súbor bol uložený bez nich. Uložte slovník ako unicodový, aby sa zachovali.</translation>
    </message>
    <message>
        <source>1 entry with an empty description was left out: StarDict readers cannot show it.</source>
        <translation>1 heslo s prázdnym popisom bolo vynechané: čítačky StarDict ho nedokážu zobraziť.</translation>
    </message>
    <message>
        <source>1 entry was left out: its headword holds the character 0 or passes 255 bytes.</source>
        <translation>1 heslo bolo vynechané: obsahuje znak 0 alebo je dlhšie ako 255 bajtov.</translation>
    </message>
    <message>
        <source>1 entry was left out: dictd cannot look up a headword with a line break or without a letter or digit.</source>
        <translation>1 heslo bolo vynechané: dictd nevie vyhľadať heslo so zalomením riadka alebo bez písmena či číslice.</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>zlúčenie</translation>
    </message>
</context>
<context>
    <name>lexarion::PropertiesDialog</name>
    <message>
        <source>Only Unicode dictionaries keep these properties in their file.</source>
        <translation>Iba unicodové slovníky uchovávajú tieto vlastnosti vo svojom súbore.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušiť</translation>
    </message>
    <message>
        <source>Dictionary properties</source>
        <translation>Vlastnosti slovníka</translation>
    </message>
    <message>
        <source>&amp;Description (authors, licence):</source>
        <translation>&amp;Opis (autori, licencia):</translation>
    </message>
    <message>
        <source>&amp;Author:</source>
        <translation>&amp;Autor:</translation>
    </message>
    <message>
        <source>&amp;Website:</source>
        <translation>&amp;Web:</translation>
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
        <translation>&amp;Posledné súbory</translation>
    </message>
    <message>
        <source>Opens a dictionary used lately</source>
        <translation>Otvorí nedávno použitý slovník</translation>
    </message>
</context>
<context>
    <name>lexarion::SearchPanel</name>
    <message>
        <source>1 entry found</source>
        <translation>Nájdené 1 heslo</translation>
    </message>
    <message>
        <source>1 entry found so far…</source>
        <translation>Zatiaľ nájdené 1 heslo…</translation>
    </message>
    <message numerus="yes">
        <source>%1 entries found</source>
        <translation>
            <numerusform>Nájdené %1 heslo</numerusform>
            <numerusform>Nájdené %1 heslá</numerusform>
            <numerusform>Nájdených %1 hesiel</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 entries found so far…</source>
        <translation>
            <numerusform>Zatiaľ nájdené %1 heslo…</numerusform>
            <numerusform>Zatiaľ nájdené %1 heslá…</numerusform>
            <numerusform>Zatiaľ nájdených %1 hesiel…</numerusform>
        </translation>
    </message>
    <message>
        <source>Word</source>
        <translation>Slovo</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Popis</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Hľadať</translation>
    </message>
    <message>
        <source>Text to find in words and descriptions</source>
        <translation>Text hľadaný v slovách a popisoch</translation>
    </message>
    <message>
        <source>Finds the text in words and descriptions (Enter shows the entry, Esc closes)</source>
        <translation>Hľadá text v slovách a popisoch (Enter zobrazí heslo, Esc zavrie)</translation>
    </message>
    <message>
        <source>Found entries (Enter or a click shows the entry)</source>
        <translation>Nájdené heslá (Enter alebo kliknutie zobrazí heslo)</translation>
    </message>
    <message>
        <source>Text to find in words and descriptions; Enter shows the entry, Esc closes</source>
        <translation>Text hľadaný v slovách a popisoch; Enter zobrazí heslo, Esc zatvorí</translation>
    </message>
    <message>
        <source>Found entries</source>
        <translation>Nájdené heslá</translation>
    </message>
    <message>
        <source>Entries whose word or description holds the text; Enter or a click shows the entry</source>
        <translation>Heslá, ktorých slovo alebo popis obsahuje text; Enter alebo kliknutie zobrazí heslo</translation>
    </message>
    <message>
        <source>How many entries were found</source>
        <translation>Koľko hesiel sa našlo</translation>
    </message>
</context>
<context>
    <name>lexarion::TitleDialog</name>
    <message>
        <source>Name of the dictionary:</source>
        <translation>Názov slovníka:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušiť</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>Uložiť ako...</translation>
    </message>
</context>
<context>
    <name>lexarion::WordListPane</name>
    <message>
        <source>List of words (press Enter to add new word)</source>
        <translation>Zoznam slov (Enter pridá nové slovo)</translation>
    </message>
</context>
</TS>
