<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hu">
<context>
    <name>FileDialogs</name>
    <message>
        <source>Xelm files (*.dic)</source>
        <translation>Xelm-fájlok (*.dic)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Minden fájl (*.*)</translation>
    </message>
    <message>
        <source>Xelm file (*.dic)</source>
        <translation>Xelm-fájl (*.dic)</translation>
    </message>
    <message>
        <source>Xelm text file (*.dic)</source>
        <translation>Xelm-szövegfájl (*.dic)</translation>
    </message>
    <message>
        <source>Unicode Xelm file (*.dic)</source>
        <translation>Unicode Xelm-fájl (*.dic)</translation>
    </message>
    <message>
        <source>Unicode Xelm text file (*.dic)</source>
        <translation>Unicode Xelm-szövegfájl (*.dic)</translation>
    </message>
    <message>
        <source>TSV files (*.tsv *.txt)</source>
        <translation>TSV-fájlok (*.tsv *.txt)</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-fájlok (*.csv)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Minden fájl (*)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Megnyitás</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Mentés másként</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importálás</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportálás</translation>
    </message>
    <message>
        <source>TSV file (*.tsv)</source>
        <translation>TSV-fájl (*.tsv)</translation>
    </message>
    <message>
        <source>CSV file (*.csv)</source>
        <translation>CSV-fájl (*.csv)</translation>
    </message>
    <message>
        <source>StarDict dictionary (*.ifo)</source>
        <translation>StarDict-szótár (*.ifo)</translation>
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
        <translation>Mentés PDF-ként</translation>
    </message>
    <message>
        <source>PDF file (*.pdf)</source>
        <translation>PDF-fájl (*.pdf)</translation>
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
        <translation>„%1” szöveget tartalmazó szócikkek: %2</translation>
    </message>
    <message>
        <source>Find found no entries: there is nothing to print.</source>
        <translation>A keresés nem talált szócikket: nincs mit nyomtatni.</translation>
    </message>
    <message>
        <source>The printer could not be started.</source>
        <translation>A nyomtatót nem sikerült elindítani.</translation>
    </message>
    <message>
        <source>Printing...</source>
        <translation>Nyomtatás...</translation>
    </message>
    <message>
        <source>Exporting “%1”...</source>
        <translation>„%1” exportálása...</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Igen</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nem</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Mégse</translation>
    </message>
</context>
<context>
    <name>QProgressDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Mégse</translation>
    </message>
</context>
<context>
    <name>lexarion::AboutDialog</name>
    <message>
        <source>Author</source>
        <translation>Szerző</translation>
    </message>
    <message>
        <source>homepage:</source>
        <translation>honlap:</translation>
    </message>
    <message>
        <source>e-mail (personal):</source>
        <translation>e-mail (magán):</translation>
    </message>
    <message>
        <source>e-mail (work):</source>
        <translation>e-mail (munkahelyi):</translation>
    </message>
    <message>
        <source>validation:</source>
        <translation>érvényesség:</translation>
    </message>
    <message>
        <source>updated by:</source>
        <translation>frissítette:</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Névjegy</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>June 2001 &amp; May/August 2002 &amp; Nov 2003</source>
        <translation>2001. június &amp; 2002. május/augusztus &amp; 2003. november</translation>
    </message>
</context>
<context>
    <name>lexarion::ConflictsDialog</name>
    <message>
        <source>(removed)</source>
        <translation>(törölve)</translation>
    </message>
    <message>
        <source>Conflicts of the merge</source>
        <translation>Az egyesítés ütközései</translation>
    </message>
    <message>
        <source>Headword</source>
        <translation>Címszó</translation>
    </message>
    <message>
        <source>Ours</source>
        <translation>Saját</translation>
    </message>
    <message>
        <source>Theirs</source>
        <translation>Másik</translation>
    </message>
    <message>
        <source>Both sides changed these entries. Keep one side&apos;s description or both; those left for later keep their markers, which Find finds.</source>
        <translation>Ezeket a szócikkeket mindkét oldal módosította. Tartsa meg az egyik oldal leírását vagy mindkettőt; a későbbre hagyottak megőrzik a jelölőiket, amelyeket a Keresés megtalál.</translation>
    </message>
    <message>
        <source>Keep &amp;Ours</source>
        <translation>&amp;Saját megtartása</translation>
    </message>
    <message>
        <source>Keep &amp;Theirs</source>
        <translation>Más&amp;ik megtartása</translation>
    </message>
    <message>
        <source>Keep &amp;Both</source>
        <translation>Mind&amp;kettő megtartása</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Össz&amp;es kijelölése</translation>
    </message>
    <message>
        <source>&amp;Find the Rest</source>
        <translation>A &amp;többi keresése</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Bezárás</translation>
    </message>
    <message>
        <source>Entries changed since the merge were left as they are.</source>
        <translation>Az egyesítés óta módosított szócikkek változatlanok maradtak.</translation>
    </message>
</context>
<context>
    <name>lexarion::DeleteWordsDialog</name>
    <message>
        <source>Delete selected words?</source>
        <translation>Törli a kijelölt szavakat?</translation>
    </message>
    <message>
        <source>Delete words</source>
        <translation>Szavak törlése</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Szűrő</translation>
    </message>
    <message>
        <source>Lists only the words that begin with this text</source>
        <translation>Csak az ezzel a szöveggel kezdődő szavakat listázza</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Törlés</translation>
    </message>
    <message>
        <source>Words to delete</source>
        <translation>Törlendő szavak</translation>
    </message>
    <message>
        <source>Select the words to delete, then press Delete</source>
        <translation>Jelölje ki a törlendő szavakat, majd nyomja meg a Törlés gombot</translation>
    </message>
    <message>
        <source>Deletes the selected words</source>
        <translation>Törli a kijelölt szavakat</translation>
    </message>
</context>
<context>
    <name>lexarion::EntryPane</name>
    <message>
        <source>Current word</source>
        <translation>Aktuális szó</translation>
    </message>
    <message>
        <source>Word description (translation)</source>
        <translation>A szó leírása (fordítása)</translation>
    </message>
    <message>
        <source>Add new word?</source>
        <translation>Hozzáadja az új szót?</translation>
    </message>
    <message>
        <source>Modify dictionary?</source>
        <translation>Módosítja a szótárt?</translation>
    </message>
    <message>
        <source>Modify description?</source>
        <translation>Módosítja a leírást?</translation>
    </message>
</context>
<context>
    <name>lexarion::FileSession</name>
    <message>
        <source>Save changes?</source>
        <translation>Menti a változásokat?</translation>
    </message>
    <message>
        <source>Exit program?</source>
        <translation>Kilép a programból?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Mégse</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Névtelen</translation>
    </message>
    <message>
        <source>These changes could not be applied:</source>
        <translation>Ezeket a változásokat nem lehetett alkalmazni:</translation>
    </message>
    <message>
        <source>“%1” was changed by another program since it was opened.</source>
        <translation>A(z) „%1” fájlt megnyitása óta egy másik program módosította.</translation>
    </message>
    <message>
        <source>Unsaved changes cannot be written down for recovery: %1</source>
        <translation>A nem mentett változásokat nem lehet rögzíteni a helyreállításhoz: %1</translation>
    </message>
    <message>
        <source>“%1” is no longer on disk; Save writes it again.</source>
        <translation>A(z) „%1” fájl már nincs a lemezen; a Mentés újra kiírja.</translation>
    </message>
    <message>
        <source>“%1” was changed by another program and has been loaded again.</source>
        <translation>A(z) „%1” fájlt egy másik program módosította, ezért újra be lett töltve.</translation>
    </message>
    <message>
        <source>“%1” was changed by another program; Save will ask before overwriting it.</source>
        <translation>A(z) „%1” fájlt egy másik program módosította; a Mentés felülírás előtt rákérdez.</translation>
    </message>
    <message>
        <source>Unsaved changes to an untitled dictionary from %1 were found (1 change). Recover them?</source>
        <translation>Egy névtelen szótár nem mentett módosításai találhatók %1 időponttól (1 módosítás). Visszaállítja őket?</translation>
    </message>
    <message numerus="yes">
        <source>Unsaved changes to an untitled dictionary from %1 were found (%2 changes). Recover them?</source>
        <translation>
            <numerusform>Egy névtelen szótár nem mentett módosításai találhatók %1 időponttól (%2 módosítás). Visszaállítja őket?</numerusform>
        </translation>
    </message>
    <message>
        <source>Unsaved changes to “%1” from %2 were found (1 change). Recover them?</source>
        <translation>A(z) „%1” nem mentett módosításai találhatók %2 időponttól (1 módosítás). Visszaállítja őket?</translation>
    </message>
    <message numerus="yes">
        <source>Unsaved changes to “%1” from %2 were found (%3 changes). Recover them?</source>
        <translation>
            <numerusform>A(z) „%1” nem mentett módosításai találhatók %2 időponttól (%3 módosítás). Visszaállítja őket?</numerusform>
        </translation>
    </message>
    <message>
        <source>“%1” was changed since; changes that no longer apply will be listed.</source>
        <translation>A(z) „%1” azóta megváltozott; a már nem alkalmazható módosítások listája megjelenik.</translation>
    </message>
    <message>
        <source>The unsaved changes could not be read (%1) and were kept aside.</source>
        <translation>A nem mentett módosítások nem olvashatók (%1), ezért félre lettek téve.</translation>
    </message>
    <message>
        <source>Some changes could not be read and were kept aside.</source>
        <translation>Néhány módosítás nem olvasható, ezért félre lett téve.</translation>
    </message>
    <message>
        <source>1 change could not be read and was kept aside.</source>
        <translation>1 módosítás nem olvasható, ezért félre lett téve.</translation>
    </message>
    <message numerus="yes">
        <source>%1 changes could not be read and were kept aside.</source>
        <translation>
            <numerusform>%1 módosítás nem olvasható, ezért félre lett téve.</numerusform>
        </translation>
    </message>
    <message>
        <source>“%1” is being written by lexarion-tool (process %2 on an unknown host).</source>
        <translation>A(z) „%1” fájlt éppen a lexarion-tool írja (folyamat: %2, gép: ismeretlen).</translation>
    </message>
    <message>
        <source>“%1” is open in another Lexarion window (process %2 on an unknown host).</source>
        <translation>A(z) „%1” meg van nyitva egy másik Lexarion-ablakban (folyamat: %2, gép: ismeretlen).</translation>
    </message>
    <message>
        <source>“%1” is being written by lexarion-tool (process %2 on %3).</source>
        <translation>A(z) „%1” fájlt éppen a lexarion-tool írja (folyamat: %2, gép: %3).</translation>
    </message>
    <message>
        <source>“%1” is open in another Lexarion window (process %2 on %3).</source>
        <translation>A(z) „%1” meg van nyitva egy másik Lexarion-ablakban (folyamat: %2, gép: %3).</translation>
    </message>
    <message>
        <source>&amp;Open anyway</source>
        <translation>&amp;Megnyitás mégis</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>&amp;Felülírás</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Mentés &amp;másként...</translation>
    </message>
    <message>
        <source>Unsaved changes were found but not offered: their journal belongs to another user. It was left alone.</source>
        <translation>Nem mentett változások találhatók, de nem ajánlottuk fel őket: a naplójuk egy másik felhasználóé. Érintetlenül maradt.</translation>
    </message>
    <message>
        <source>Unsaved changes were found but not offered: their journal can be written by other users. It was left alone.</source>
        <translation>Nem mentett változások találhatók, de nem ajánlottuk fel őket: a naplójukat más felhasználók is írhatják. Érintetlenül maradt.</translation>
    </message>
    <message>
        <source>Loading “%1”...</source>
        <translation>„%1” betöltése...</translation>
    </message>
    <message>
        <source>“%1” looks like UTF-8 text. Open it as a Unicode dictionary?</source>
        <translation>„%1” UTF-8 szövegnek tűnik. Megnyitja Unicode szótárként?</translation>
    </message>
    <message>
        <source>&amp;Merge</source>
        <translation>&amp;Egyesítés</translation>
    </message>
    <message>
        <source>“%1” as it was opened could not be found again, so both versions were joined: entries removed on either side were kept.</source>
        <translation>A(z) „%1” megnyitáskori változata már nem található, ezért a két változat össze lett vonva: a bármelyik oldalon törölt szócikkek megmaradtak.</translation>
    </message>
    <message>
        <source>“%1” has 1 conflicting copy made by a file synchronisation program.</source>
        <translation>A(z) „%1” fájlnak 1 ütköző másolata van, amelyet egy fájlszinkronizáló program készített.</translation>
    </message>
    <message numerus="yes">
        <source>“%1” has %2 conflicting copies made by a file synchronisation program.</source>
        <translation>
            <numerusform>A(z) „%1” fájlnak %2 ütköző másolata van, amelyeket egy fájlszinkronizáló program készített.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Not now</source>
        <translation>&amp;Most nem</translation>
    </message>
</context>
<context>
    <name>lexarion::ImportDialog</name>
    <message>
        <source>Import</source>
        <translation>Importálás</translation>
    </message>
    <message>
        <source>Headwords the dictionary already has</source>
        <translation>A szótárban már meglévő címszavak</translation>
    </message>
    <message>
        <source>&amp;Keep the existing description</source>
        <translation>A meglévő leírás &amp;megtartása</translation>
    </message>
    <message>
        <source>&amp;Replace it with the imported one</source>
        <translation>&amp;Csere az importáltra</translation>
    </message>
    <message>
        <source>&amp;Append the imported one on a new line</source>
        <translation>Az importált &amp;hozzáfűzése új sorban</translation>
    </message>
    <message>
        <source>Import StarDict &amp;synonyms as entries pointing to their headword</source>
        <translation>A StarDict &amp;szinonimái címszavakként, a címszavukra mutatva</translation>
    </message>
</context>
<context>
    <name>lexarion::LanguageMenu</name>
    <message>
        <source>&amp;Language</source>
        <translation>N&amp;yelv</translation>
    </message>
    <message>
        <source>The language whose alphabet orders a Unicode dictionary</source>
        <translation>A nyelv, amelynek ábécéje szerint a Unicode szótár rendeződik</translation>
    </message>
    <message>
        <source>&amp;No language (root order)</source>
        <translation>&amp;Nyelv nélkül (alaprendezés)</translation>
    </message>
</context>
<context>
    <name>lexarion::MainMenus</name>
    <message>
        <source>&amp;Dictionary</source>
        <translation>&amp;Szótár</translation>
    </message>
    <message>
        <source>Dictionary file commands</source>
        <translation>A szótárfájl parancsai</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>Ú&amp;j</translation>
    </message>
    <message>
        <source>Deletes all words</source>
        <translation>Minden szót töröl</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Megnyitás...</translation>
    </message>
    <message>
        <source>Loads dictionary from a file</source>
        <translation>Szótárt tölt be egy fájlból</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>Me&amp;ntés</translation>
    </message>
    <message>
        <source>Saves dictionary to the file</source>
        <translation>A szótárt a saját fájljába menti</translation>
    </message>
    <message>
        <source>Save &amp;as...</source>
        <translation>Mentés má&amp;sként...</translation>
    </message>
    <message>
        <source>Saves dictionary to a file</source>
        <translation>A szótárt egy választott fájlba menti</translation>
    </message>
    <message>
        <source>&amp;Import...</source>
        <translation>&amp;Importálás...</translation>
    </message>
    <message>
        <source>Adds the words of a TSV or CSV file to the dictionary</source>
        <translation>Egy TSV- vagy CSV-fájl szavait hozzáadja a szótárhoz</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportálás...</translation>
    </message>
    <message>
        <source>Writes the dictionary as a TSV, CSV or StarDict file</source>
        <translation>A szótárt TSV-, CSV- vagy StarDict-fájlként írja ki</translation>
    </message>
    <message>
        <source>Sa&amp;ve as PDF...</source>
        <translation>Mentés PD&amp;F-ként...</translation>
    </message>
    <message>
        <source>Writes the dictionary, or the entries found, as a PDF file ready to print</source>
        <translation>A szótárat vagy a talált szócikkeket nyomtatásra kész PDF-fájlba írja</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>Ny&amp;omtatás...</translation>
    </message>
    <message>
        <source>Prints the dictionary, or the entries found</source>
        <translation>Kinyomtatja a szótárat vagy a talált szócikkeket</translation>
    </message>
    <message>
        <source>Set &amp;title...</source>
        <translation>Cím &amp;beállítása...</translation>
    </message>
    <message>
        <source>Dictionar&amp;y properties...</source>
        <translation>Szótár t&amp;ulajdonságai...</translation>
    </message>
    <message>
        <source>Shows and edits the dictionary&apos;s description, author, website and e-mail</source>
        <translation>Megjeleníti és szerkeszti a szótár leírását, szerzőjét, webhelyét és e-mail-címét</translation>
    </message>
    <message>
        <source>&amp;Delete words...</source>
        <translation>Szavak &amp;törlése...</translation>
    </message>
    <message>
        <source>Deletes one or more words</source>
        <translation>Egy vagy több szót töröl</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Keresés...</translation>
    </message>
    <message>
        <source>Finds a text in words and descriptions</source>
        <translation>Szöveget keres a szavakban és leírásokban</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>Kilé&amp;pés</translation>
    </message>
    <message>
        <source>Exits the program</source>
        <translation>Kilép a programból</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>S&amp;zerkesztés</translation>
    </message>
    <message>
        <source>Undoes and redoes changes</source>
        <translation>Változások visszavonása és újra végrehajtása</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Visszavonás</translation>
    </message>
    <message>
        <source>Undoes the last change</source>
        <translation>Visszavonja az utolsó változást</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>Ú&amp;jra</translation>
    </message>
    <message>
        <source>Redoes the last change undone</source>
        <translation>Újra végrehajtja az utoljára visszavont változást</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Beállítások</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Beállítások</translation>
    </message>
    <message>
        <source>&amp;Confirmations</source>
        <translation>&amp;Megerősítések</translation>
    </message>
    <message>
        <source>Confirmation and warning settings</source>
        <translation>Megerősítések és figyelmeztetések beállításai</translation>
    </message>
    <message>
        <source>&amp;Add new word</source>
        <translation>Új szó &amp;hozzáadása</translation>
    </message>
    <message>
        <source>Asks to add new word when Enter was pressed</source>
        <translation>Az Enter lenyomásakor rákérdez, hogy hozzáadja-e az új szót</translation>
    </message>
    <message>
        <source>&amp;First modification</source>
        <translation>&amp;Első módosítás</translation>
    </message>
    <message>
        <source>Asks to make the first modification to the dictionary</source>
        <translation>Rákérdez a szótár első módosítása előtt</translation>
    </message>
    <message>
        <source>&amp;Delete word(s)</source>
        <translation>Szavak &amp;törlése</translation>
    </message>
    <message>
        <source>Asks to delete selected words</source>
        <translation>Rákérdez a kijelölt szavak törlése előtt</translation>
    </message>
    <message>
        <source>&amp;Save changes</source>
        <translation>Változások &amp;mentése</translation>
    </message>
    <message>
        <source>Asks to save the modified dictionary</source>
        <translation>Rákérdez, hogy mentse-e a módosított szótárt</translation>
    </message>
    <message>
        <source>&amp;Exit program</source>
        <translation>&amp;Kilépés a programból</translation>
    </message>
    <message>
        <source>Asks to exit the program</source>
        <translation>Rákérdez a programból való kilépés előtt</translation>
    </message>
    <message>
        <source>&amp;Refreshing interval</source>
        <translation>&amp;Frissítési időköz</translation>
    </message>
    <message>
        <source>Refresh &amp;immediately</source>
        <translation>&amp;Azonnali frissítés</translation>
    </message>
    <message>
        <source>Refreshes the description panel immediately (after 0 sec)</source>
        <translation>Azonnal frissíti a leírás panelt (0 mp után)</translation>
    </message>
    <message>
        <source>Refresh after 0.&amp;1 sec</source>
        <translation>Frissítés 0,&amp;1 mp után</translation>
    </message>
    <message>
        <source>Refreshes the description panel after 0.1 (1/10) sec</source>
        <translation>0,1 (1/10) mp után frissíti a leírás panelt</translation>
    </message>
    <message>
        <source>Refresh after 0.&amp;2 sec</source>
        <translation>Frissítés 0,&amp;2 mp után</translation>
    </message>
    <message>
        <source>Refreshes the description panel after 0.2 (1/5) sec</source>
        <translation>0,2 (1/5) mp után frissíti a leírás panelt</translation>
    </message>
    <message>
        <source>Refresh after 0.&amp;5 sec</source>
        <translation>Frissítés 0,&amp;5 mp után</translation>
    </message>
    <message>
        <source>Refreshes the description panel after 0.5 (1/2) sec</source>
        <translation>0,5 (1/2) mp után frissíti a leírás panelt</translation>
    </message>
    <message>
        <source>Refresh after 1 &amp;sec</source>
        <translation>Frissítés 1 &amp;mp után</translation>
    </message>
    <message>
        <source>Refreshes the description panel after 1 sec</source>
        <translation>1 mp után frissíti a leírás panelt</translation>
    </message>
    <message>
        <source>Always on &amp;top</source>
        <translation>Mindig &amp;legfelül</translation>
    </message>
    <message>
        <source>Makes the panel visible even if inactive</source>
        <translation>Az ablak akkor is látható marad, ha nem aktív</translation>
    </message>
    <message>
        <source>Show status &amp;bar</source>
        <translation>Állapot&amp;sor megjelenítése</translation>
    </message>
    <message>
        <source>Shows status bar at the bottom of the form</source>
        <translation>Megjeleníti az állapotsort az ablak alján</translation>
    </message>
    <message>
        <source>&amp;Word wrap</source>
        <translation>Sor&amp;tördelés</translation>
    </message>
    <message>
        <source>Wraps the lines that are longer than the window</source>
        <translation>Tördeli az ablaknál hosszabb sorokat</translation>
    </message>
    <message>
        <source>Autosave s&amp;ettings</source>
        <translation>Beállítások &amp;automatikus mentése</translation>
    </message>
    <message>
        <source>Saves settings on exit</source>
        <translation>Kilépéskor menti a beállításokat</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Sú&amp;gó</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Súgó</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Névjegy</translation>
    </message>
    <message>
        <source>About this program</source>
        <translation>A program névjegye</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Törlés</translation>
    </message>
    <message>
        <source>Deletes this word</source>
        <translation>Törli ezt a szót</translation>
    </message>
</context>
<context>
    <name>lexarion::MainWindow</name>
    <message>
        <source>Not enough memory for &quot;%1&quot;.</source>
        <translation>Nincs elég memória ehhez: „%1”.</translation>
    </message>
    <message>
        <source>Added: %1
Replaced: %2
Appended: %3
Left alone: %4
Refused: %5</source>
        <translation>Hozzáadva: %1
Lecserélve: %2
Hozzáfűzve: %3
Változatlanul hagyva: %4
Elutasítva: %5</translation>
    </message>
    <message numerus="yes">
        <source>%1 lines were joined to an earlier line with the same headword.</source>
        <translation>
            <numerusform>%1 sor egy korábbi, azonos címszavú sorhoz csatolva.</numerusform>
        </translation>
    </message>
    <message>
        <source>The dictionary is now a Unicode one.</source>
        <translation>A szótár mostantól Unicode.</translation>
    </message>
    <message>
        <source>Refused lines:</source>
        <translation>Elutasított sorok:</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>%1. sor: %2</translation>
    </message>
    <message numerus="yes">
        <source>(%1 more not listed)</source>
        <translation>
            <numerusform>(további %1 nincs felsorolva)</numerusform>
        </translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation>Figyelmeztetés: %1</translation>
    </message>
    <message numerus="yes">
        <source>%1 entries with an empty description were left out: StarDict readers cannot show them.</source>
        <translation>
            <numerusform>%1 üres leírású szócikk kimaradt: a StarDict-olvasók nem tudják megjeleníteni őket.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 entries were left out: their headwords hold the character 0 or pass 255 bytes.</source>
        <translation>
            <numerusform>%1 szócikk kimaradt: a címszava 0 karaktert tartalmaz vagy hosszabb 255 bájtnál.</numerusform>
        </translation>
    </message>
    <message>
        <source>“%1” is not in the dictionary — press Enter to add it</source>
        <translation>„%1” nincs a szótárban — az Enter lenyomásával hozzáadható</translation>
    </message>
    <message>
        <source>,</source>
        <comment>thousands separator</comment>
        <translation>&#xa0;</translation>
    </message>
    <message>
        <source>Add &quot;%1&quot;</source>
        <translation>„%1” hozzáadása</translation>
    </message>
    <message>
        <source>Delete 1 word</source>
        <translation>1 szó törlése</translation>
    </message>
    <message numerus="yes">
        <source>Delete %1 words</source>
        <translation>
            <numerusform>%1 szó törlése</numerusform>
        </translation>
    </message>
    <message>
        <source>Description of &quot;%1&quot;</source>
        <translation>„%1” leírása</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>cím</translation>
    </message>
    <message>
        <source>Import (1 entry)</source>
        <translation>importálás (1 szócikk)</translation>
    </message>
    <message numerus="yes">
        <source>Import (%1 entries)</source>
        <translation>
            <numerusform>importálás (%1 szócikk)</numerusform>
        </translation>
    </message>
    <message>
        <source>Language</source>
        <translation>nyelv</translation>
    </message>
    <message>
        <source>Convert to Unicode</source>
        <translation>átalakítás Unicode-ra</translation>
    </message>
    <message>
        <source>Convert to Windows-1250</source>
        <translation>átalakítás Windows-1250-re</translation>
    </message>
    <message numerus="yes">
        <source>Recovery (%1 changes)</source>
        <translation>
            <numerusform>helyreállítás (%1 változás)</numerusform>
        </translation>
    </message>
    <message>
        <source>Splitter</source>
        <translation>Elválasztó</translation>
    </message>
    <message>
        <source>Status bar</source>
        <translation>Állapotsor</translation>
    </message>
    <message>
        <source>words: ?</source>
        <translation>szavak száma: ?</translation>
    </message>
    <message>
        <source>words: %1</source>
        <translation>szavak száma: %1</translation>
    </message>
    <message>
        <source>The title dialog is missing.</source>
        <translation>Hiányzik a cím párbeszédablaka.</translation>
    </message>
    <message>
        <source>This Windows-1250 dictionary cannot hold %1. Convert this dictionary to Unicode? Older versions cannot open Unicode dictionaries.</source>
        <translation>Ez a Windows-1250 szótár nem tartalmazhatja ezt: %1. Átalakítja a szótárt Unicode-ra? A régebbi változatok nem tudják megnyitni a Unicode szótárakat.</translation>
    </message>
    <message>
        <source>%1 cannot be held in Windows-1250 and was stored as &quot;?&quot;</source>
        <translation>%1 nem tárolható Windows-1250 kódolásban, „?” került a helyére</translation>
    </message>
    <message>
        <source>Unknown Xelm format</source>
        <translation>Ismeretlen Xelm-formátum</translation>
    </message>
    <message>
        <source>An error occured.</source>
        <translation>Hiba történt.</translation>
    </message>
    <message>
        <source>The @ characters at the beginning of lines had to replace with %</source>
        <translation>A sorok elején álló @ karaktereket % karakterre kellett cserélni</translation>
    </message>
    <message>
        <source>The text format cannot keep every line break of the descriptions: line feeds are saved as line breaks and a line break at the end of a description is dropped. The first description changed is that of &quot;%1&quot;.</source>
        <translation>A szöveges formátum nem tudja megőrizni a leírások összes sortörését: a soremelések sortörésként mentődnek, a leírás végén álló sortörés pedig elmarad. Az első megváltozott leírás ehhez a címszóhoz tartozik: „%1”.</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>Undo or Redo, then the step</comment>
        <translation>%1: %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 entries were left out: dictd cannot look up a headword with a line break or without a letter or digit.</source>
        <translation>
            <numerusform>%1 szócikk kimaradt: a dictd nem tud sortörést tartalmazó vagy betű és számjegy nélküli címszót keresni.</numerusform>
        </translation>
    </message>
    <message>
        <source>Word</source>
        <translation>Szó</translation>
    </message>
    <message>
        <source>Type a word to show its description; Enter adds a word the dictionary does not have</source>
        <translation>Írjon be egy szót a leírása megjelenítéséhez; az Enter hozzáad egy szót, amely nincs a szótárban</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>Szavak</translation>
    </message>
    <message>
        <source>The words of the dictionary; choosing one shows its description</source>
        <translation>A szótár szavai; egy szó kiválasztása megjeleníti a leírását</translation>
    </message>
    <message>
        <source>The word whose description is shown</source>
        <translation>A szó, amelynek a leírása látható</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Leírás</translation>
    </message>
    <message>
        <source>The description (translation) of the shown word</source>
        <translation>A megjelenített szó leírása (fordítása)</translation>
    </message>
    <message>
        <source>Notes and the number of words</source>
        <translation>Megjegyzések és a szavak száma</translation>
    </message>
    <message>
        <source>Importing “%1”...</source>
        <translation>„%1” importálása...</translation>
    </message>
    <message>
        <source>Exporting “%1”...</source>
        <translation>„%1” exportálása...</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Módosítva</translation>
    </message>
    <message>
        <source>“%1” was written.</source>
        <translation>A(z) „%1” fájl kiírva.</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Tulajdonságok</translation>
    </message>
    <message>
        <source>description</source>
        <translation>leírás</translation>
    </message>
    <message>
        <source>author</source>
        <translation>szerző</translation>
    </message>
    <message>
        <source>website</source>
        <translation>webhely</translation>
    </message>
    <message>
        <source>e-mail</source>
        <translation>e-mail-cím</translation>
    </message>
    <message>
        <source>The Windows-1250 formats have no place for the dictionary&apos;s properties (%1): the file was saved without them. Save the dictionary as a Unicode one to keep them.</source>
        <translation>A Windows-1250 formátumokban nincs hely a szótár tulajdonságainak (%1): a fájl nélkülük lett mentve. Mentse a szótárt Unicode-szótárként, hogy megmaradjanak.</translation>
    </message>
    <message>
        <source>1 entry with an empty description was left out: StarDict readers cannot show it.</source>
        <translation>1 üres leírású szócikk kimaradt: a StarDict-olvasók nem tudják megjeleníteni.</translation>
    </message>
    <message>
        <source>1 entry was left out: its headword holds the character 0 or passes 255 bytes.</source>
        <translation>1 szócikk kimaradt: a címszava 0 karaktert tartalmaz vagy hosszabb 255 bájtnál.</translation>
    </message>
    <message>
        <source>1 entry was left out: dictd cannot look up a headword with a line break or without a letter or digit.</source>
        <translation>1 szócikk kimaradt: a dictd nem tud sortörést tartalmazó vagy betű és számjegy nélküli címszót keresni.</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>egyesítés</translation>
    </message>
</context>
<context>
    <name>lexarion::PropertiesDialog</name>
    <message>
        <source>Only Unicode dictionaries keep these properties in their file.</source>
        <translation>Csak a Unicode-szótárak őrzik meg ezeket a tulajdonságokat a fájljukban.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Mégse</translation>
    </message>
    <message>
        <source>Dictionary properties</source>
        <translation>Szótár tulajdonságai</translation>
    </message>
    <message>
        <source>&amp;Description (authors, licence):</source>
        <translation>&amp;Leírás (szerzők, licenc):</translation>
    </message>
    <message>
        <source>&amp;Author:</source>
        <translation>&amp;Szerző:</translation>
    </message>
    <message>
        <source>&amp;Website:</source>
        <translation>&amp;Webhely:</translation>
    </message>
    <message>
        <source>&amp;E-mail:</source>
        <translation>&amp;E-mail-cím:</translation>
    </message>
</context>
<context>
    <name>lexarion::RecentFilesMenu</name>
    <message>
        <source>&amp;Recent files</source>
        <translation>&amp;Legutóbbi fájlok</translation>
    </message>
    <message>
        <source>Opens a dictionary used lately</source>
        <translation>Megnyit egy nemrég használt szótárt</translation>
    </message>
</context>
<context>
    <name>lexarion::SearchPanel</name>
    <message>
        <source>1 entry found</source>
        <translation>1 találat</translation>
    </message>
    <message>
        <source>1 entry found so far…</source>
        <translation>Eddig 1 találat…</translation>
    </message>
    <message numerus="yes">
        <source>%1 entries found</source>
        <translation>
            <numerusform>%1 találat</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 entries found so far…</source>
        <translation>
            <numerusform>Eddig %1 találat…</numerusform>
        </translation>
    </message>
    <message>
        <source>Word</source>
        <translation>Szó</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Leírás</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Keresés</translation>
    </message>
    <message>
        <source>Text to find in words and descriptions</source>
        <translation>A szavakban és leírásokban keresett szöveg</translation>
    </message>
    <message>
        <source>Finds the text in words and descriptions (Enter shows the entry, Esc closes)</source>
        <translation>Szöveget keres a szavakban és leírásokban (Enter: a szócikk megjelenítése, Esc: bezárás)</translation>
    </message>
    <message>
        <source>Found entries (Enter or a click shows the entry)</source>
        <translation>Talált szócikkek (Enter vagy kattintás megjeleníti a szócikket)</translation>
    </message>
    <message>
        <source>Text to find in words and descriptions; Enter shows the entry, Esc closes</source>
        <translation>A szavakban és leírásokban keresett szöveg; az Enter megmutatja a szócikket, az Esc bezár</translation>
    </message>
    <message>
        <source>Found entries</source>
        <translation>Talált szócikkek</translation>
    </message>
    <message>
        <source>Entries whose word or description holds the text; Enter or a click shows the entry</source>
        <translation>Szócikkek, amelyek szava vagy leírása tartalmazza a szöveget; az Enter vagy egy kattintás megmutatja a szócikket</translation>
    </message>
    <message>
        <source>How many entries were found</source>
        <translation>Hány szócikk lett találat</translation>
    </message>
</context>
<context>
    <name>lexarion::TitleDialog</name>
    <message>
        <source>Name of the dictionary:</source>
        <translation>A szótár neve:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Mégse</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>Mentés másként...</translation>
    </message>
</context>
<context>
    <name>lexarion::WordListPane</name>
    <message>
        <source>List of words (press Enter to add new word)</source>
        <translation>Szólista (Enter: új szó hozzáadása)</translation>
    </message>
</context>
</TS>
