<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs">
<context>
    <name>FileDialogs</name>
    <message>
        <source>Xelm files (*.dic)</source>
        <translation>Soubory Xelm (*.dic)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Všechny soubory (*.*)</translation>
    </message>
    <message>
        <source>Xelm file (*.dic)</source>
        <translation>Soubor Xelm (*.dic)</translation>
    </message>
    <message>
        <source>Xelm text file (*.dic)</source>
        <translation>Textový soubor Xelm (*.dic)</translation>
    </message>
    <message>
        <source>Unicode Xelm file (*.dic)</source>
        <translation>Soubor Xelm v Unicode (*.dic)</translation>
    </message>
    <message>
        <source>Unicode Xelm text file (*.dic)</source>
        <translation>Textový soubor Xelm v Unicode (*.dic)</translation>
    </message>
    <message>
        <source>TSV files (*.tsv *.txt)</source>
        <translation>Soubory TSV (*.tsv *.txt)</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Soubory CSV (*.csv)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Všechny soubory (*)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Otevřít</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Uložit jako</translation>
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
        <translation>Soubor TSV (*.tsv)</translation>
    </message>
    <message>
        <source>CSV file (*.csv)</source>
        <translation>Soubor CSV (*.csv)</translation>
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
        <translation>Uložit jako PDF</translation>
    </message>
    <message>
        <source>PDF file (*.pdf)</source>
        <translation>Soubor PDF (*.pdf)</translation>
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
        <translation>Hesla obsahující „%1“: %2</translation>
    </message>
    <message>
        <source>Find found no entries: there is nothing to print.</source>
        <translation>Hledání nenašlo žádná hesla: není co tisknout.</translation>
    </message>
    <message>
        <source>The printer could not be started.</source>
        <translation>Tiskárnu se nepodařilo spustit.</translation>
    </message>
    <message>
        <source>Printing...</source>
        <translation>Tisk...</translation>
    </message>
    <message>
        <source>Exporting “%1”...</source>
        <translation>Exportuje se „%1“...</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ano</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Ne</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
</context>
<context>
    <name>QProgressDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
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
        <translation>e-mail (soukromý):</translation>
    </message>
    <message>
        <source>e-mail (work):</source>
        <translation>e-mail (pracovní):</translation>
    </message>
    <message>
        <source>validation:</source>
        <translation>platnost:</translation>
    </message>
    <message>
        <source>updated by:</source>
        <translation>aktualizoval:</translation>
    </message>
    <message>
        <source>About</source>
        <translation>O programu</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>June 2001 &amp; May/August 2002 &amp; Nov 2003</source>
        <translation>červen 2001 &amp; květen/srpen 2002 &amp; listopad 2003</translation>
    </message>
</context>
<context>
    <name>lexarion::ConflictsDialog</name>
    <message>
        <source>(removed)</source>
        <translation>(odstraněno)</translation>
    </message>
    <message>
        <source>Conflicts of the merge</source>
        <translation>Konflikty sloučení</translation>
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
        <translation>Jejich</translation>
    </message>
    <message>
        <source>Both sides changed these entries. Keep one side&apos;s description or both; those left for later keep their markers, which Find finds.</source>
        <translation>Obě strany změnily tato hesla. Ponechte popis jedné strany nebo oba; hesla ponechaná na později si zachovají značky, které najde Hledat.</translation>
    </message>
    <message>
        <source>Keep &amp;Ours</source>
        <translation>Ponechat &amp;naše</translation>
    </message>
    <message>
        <source>Keep &amp;Theirs</source>
        <translation>Ponechat &amp;jejich</translation>
    </message>
    <message>
        <source>Keep &amp;Both</source>
        <translation>Ponechat &amp;obojí</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Vybrat &amp;vše</translation>
    </message>
    <message>
        <source>&amp;Find the Rest</source>
        <translation>Najít &amp;zbývající</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
    <message>
        <source>Entries changed since the merge were left as they are.</source>
        <translation>Hesla změněná po sloučení byla ponechána beze změny.</translation>
    </message>
</context>
<context>
    <name>lexarion::DeleteWordsDialog</name>
    <message>
        <source>Delete selected words?</source>
        <translation>Smazat vybraná slova?</translation>
    </message>
    <message>
        <source>Delete words</source>
        <translation>Smazat slova</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtr</translation>
    </message>
    <message>
        <source>Lists only the words that begin with this text</source>
        <translation>Vypíše jen slova, která začínají tímto textem</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Smazat</translation>
    </message>
    <message>
        <source>Words to delete</source>
        <translation>Slova ke smazání</translation>
    </message>
    <message>
        <source>Select the words to delete, then press Delete</source>
        <translation>Vyberte slova ke smazání a stiskněte Smazat</translation>
    </message>
    <message>
        <source>Deletes the selected words</source>
        <translation>Smaže vybraná slova</translation>
    </message>
</context>
<context>
    <name>lexarion::EntryPane</name>
    <message>
        <source>Current word</source>
        <translation>Aktuální slovo</translation>
    </message>
    <message>
        <source>Word description (translation)</source>
        <translation>Popis slova (překlad)</translation>
    </message>
    <message>
        <source>Add new word?</source>
        <translation>Přidat nové slovo?</translation>
    </message>
    <message>
        <source>Modify dictionary?</source>
        <translation>Změnit slovník?</translation>
    </message>
    <message>
        <source>Modify description?</source>
        <translation>Změnit popis?</translation>
    </message>
</context>
<context>
    <name>lexarion::FileSession</name>
    <message>
        <source>Save changes?</source>
        <translation>Uložit změny?</translation>
    </message>
    <message>
        <source>Exit program?</source>
        <translation>Ukončit program?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Bez názvu</translation>
    </message>
    <message>
        <source>These changes could not be applied:</source>
        <translation>Tyto změny nebylo možné použít:</translation>
    </message>
    <message>
        <source>“%1” was changed by another program since it was opened.</source>
        <translation>Soubor „%1“ byl od otevření změněn jiným programem.</translation>
    </message>
    <message>
        <source>Unsaved changes cannot be written down for recovery: %1</source>
        <translation>Neuložené změny nelze zaznamenat pro obnovení: %1</translation>
    </message>
    <message>
        <source>“%1” is no longer on disk; Save writes it again.</source>
        <translation>Soubor „%1“ už na disku není; Uložit jej zapíše znovu.</translation>
    </message>
    <message>
        <source>“%1” was changed by another program and has been loaded again.</source>
        <translation>Soubor „%1“ změnil jiný program a byl znovu načten.</translation>
    </message>
    <message>
        <source>“%1” was changed by another program; Save will ask before overwriting it.</source>
        <translation>Soubor „%1“ změnil jiný program; Uložit se před přepsáním zeptá.</translation>
    </message>
    <message>
        <source>Unsaved changes to an untitled dictionary from %1 were found (1 change). Recover them?</source>
        <translation>Byly nalezeny neuložené změny nepojmenovaného slovníku z %1 (1 změna). Obnovit je?</translation>
    </message>
    <message numerus="yes">
        <source>Unsaved changes to an untitled dictionary from %1 were found (%2 changes). Recover them?</source>
        <translation>
            <numerusform>Byly nalezeny neuložené změny nepojmenovaného slovníku z %1 (%2 změna). Obnovit je?</numerusform>
            <numerusform>Byly nalezeny neuložené změny nepojmenovaného slovníku z %1 (%2 změny). Obnovit je?</numerusform>
            <numerusform>Byly nalezeny neuložené změny nepojmenovaného slovníku z %1 (%2 změn). Obnovit je?</numerusform>
        </translation>
    </message>
    <message>
        <source>Unsaved changes to “%1” from %2 were found (1 change). Recover them?</source>
        <translation>Byly nalezeny neuložené změny slovníku „%1“ z %2 (1 změna). Obnovit je?</translation>
    </message>
    <message numerus="yes">
        <source>Unsaved changes to “%1” from %2 were found (%3 changes). Recover them?</source>
        <translation>
            <numerusform>Byly nalezeny neuložené změny slovníku „%1“ z %2 (%3 změna). Obnovit je?</numerusform>
            <numerusform>Byly nalezeny neuložené změny slovníku „%1“ z %2 (%3 změny). Obnovit je?</numerusform>
            <numerusform>Byly nalezeny neuložené změny slovníku „%1“ z %2 (%3 změn). Obnovit je?</numerusform>
        </translation>
    </message>
    <message>
        <source>“%1” was changed since; changes that no longer apply will be listed.</source>
        <translation>Soubor „%1“ byl mezitím změněn; změny, které už nelze použít, budou vypsány.</translation>
    </message>
    <message>
        <source>The unsaved changes could not be read (%1) and were kept aside.</source>
        <translation>Neuložené změny nebylo možné přečíst (%1) a byly odloženy stranou.</translation>
    </message>
    <message>
        <source>Some changes could not be read and were kept aside.</source>
        <translation>Některé změny nebylo možné přečíst a byly odloženy stranou.</translation>
    </message>
    <message>
        <source>1 change could not be read and was kept aside.</source>
        <translation>1 změnu nebylo možné přečíst a byla odložena stranou.</translation>
    </message>
    <message numerus="yes">
        <source>%1 changes could not be read and were kept aside.</source>
        <translation>
            <numerusform>%1 změnu nebylo možné přečíst a byla odložena stranou.</numerusform>
            <numerusform>%1 změny nebylo možné přečíst a byly odloženy stranou.</numerusform>
            <numerusform>%1 změn nebylo možné přečíst a byly odloženy stranou.</numerusform>
        </translation>
    </message>
    <message>
        <source>“%1” is being written by lexarion-tool (process %2 on an unknown host).</source>
        <translation>Soubor „%1“ právě zapisuje lexarion-tool (proces %2 na neznámém počítači).</translation>
    </message>
    <message>
        <source>“%1” is open in another Lexarion window (process %2 on an unknown host).</source>
        <translation>Soubor „%1“ je otevřen v jiném okně programu Lexarion (proces %2 na neznámém počítači).</translation>
    </message>
    <message>
        <source>“%1” is being written by lexarion-tool (process %2 on %3).</source>
        <translation>Soubor „%1“ právě zapisuje lexarion-tool (proces %2 na počítači %3).</translation>
    </message>
    <message>
        <source>“%1” is open in another Lexarion window (process %2 on %3).</source>
        <translation>Soubor „%1“ je otevřen v jiném okně programu Lexarion (proces %2 na počítači %3).</translation>
    </message>
    <message>
        <source>&amp;Open anyway</source>
        <translation>&amp;Přesto otevřít</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>&amp;Přepsat</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Uložit &amp;jako...</translation>
    </message>
    <message>
        <source>Unsaved changes were found but not offered: their journal belongs to another user. It was left alone.</source>
        <translation>Byly nalezeny neuložené změny, ale nebyly nabídnuty: jejich deník patří jinému uživateli. Byl ponechán beze změny.</translation>
    </message>
    <message>
        <source>Unsaved changes were found but not offered: their journal can be written by other users. It was left alone.</source>
        <translation>Byly nalezeny neuložené změny, ale nebyly nabídnuty: do jejich deníku mohou zapisovat jiní uživatelé. Byl ponechán beze změny.</translation>
    </message>
    <message>
        <source>Loading “%1”...</source>
        <translation>Načítá se „%1“...</translation>
    </message>
    <message>
        <source>“%1” looks like UTF-8 text. Open it as a Unicode dictionary?</source>
        <translation>„%1“ vypadá jako text v UTF-8. Otevřít jej jako slovník v Unicode?</translation>
    </message>
    <message>
        <source>&amp;Merge</source>
        <translation>&amp;Sloučit</translation>
    </message>
    <message>
        <source>“%1” as it was opened could not be found again, so both versions were joined: entries removed on either side were kept.</source>
        <translation>Soubor „%1“ ve stavu při otevření už nebyl k dispozici, proto byly obě verze spojeny: hesla odstraněná na kterékoli straně zůstala zachována.</translation>
    </message>
    <message>
        <source>“%1” has 1 conflicting copy made by a file synchronisation program.</source>
        <translation>Soubor „%1“ má 1 konfliktní kopii vytvořenou programem pro synchronizaci souborů.</translation>
    </message>
    <message numerus="yes">
        <source>“%1” has %2 conflicting copies made by a file synchronisation program.</source>
        <translation>
            <numerusform>Soubor „%1“ má %2 konfliktní kopii vytvořenou programem pro synchronizaci souborů.</numerusform>
            <numerusform>Soubor „%1“ má %2 konfliktní kopie vytvořené programem pro synchronizaci souborů.</numerusform>
            <numerusform>Soubor „%1“ má %2 konfliktních kopií vytvořených programem pro synchronizaci souborů.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Not now</source>
        <translation>&amp;Teď ne</translation>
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
        <translation>Hesla, která slovník už obsahuje</translation>
    </message>
    <message>
        <source>&amp;Keep the existing description</source>
        <translation>&amp;Ponechat stávající popis</translation>
    </message>
    <message>
        <source>&amp;Replace it with the imported one</source>
        <translation>&amp;Nahradit jej importovaným</translation>
    </message>
    <message>
        <source>&amp;Append the imported one on a new line</source>
        <translation>Připoji&amp;t importovaný na nový řádek</translation>
    </message>
    <message>
        <source>Import StarDict &amp;synonyms as entries pointing to their headword</source>
        <translation>Importovat &amp;synonyma StarDictu jako hesla odkazující na své heslo</translation>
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
        <translation>Jazyk, podle jehož abecedy se řadí slovník v Unicode</translation>
    </message>
    <message>
        <source>&amp;No language (root order)</source>
        <translation>&amp;Bez jazyka (základní řazení)</translation>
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
        <translation>Příkazy pro soubor slovníku</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nový</translation>
    </message>
    <message>
        <source>Deletes all words</source>
        <translation>Smaže všechna slova</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Otevřít...</translation>
    </message>
    <message>
        <source>Loads dictionary from a file</source>
        <translation>Načte slovník ze souboru</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Uložit</translation>
    </message>
    <message>
        <source>Saves dictionary to the file</source>
        <translation>Uloží slovník do jeho souboru</translation>
    </message>
    <message>
        <source>Save &amp;as...</source>
        <translation>Uložit j&amp;ako...</translation>
    </message>
    <message>
        <source>Saves dictionary to a file</source>
        <translation>Uloží slovník do zvoleného souboru</translation>
    </message>
    <message>
        <source>&amp;Import...</source>
        <translation>&amp;Importovat...</translation>
    </message>
    <message>
        <source>Adds the words of a TSV or CSV file to the dictionary</source>
        <translation>Přidá do slovníku slova ze souboru TSV nebo CSV</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportovat...</translation>
    </message>
    <message>
        <source>Writes the dictionary as a TSV, CSV or StarDict file</source>
        <translation>Zapíše slovník jako soubor TSV, CSV nebo StarDict</translation>
    </message>
    <message>
        <source>Sa&amp;ve as PDF...</source>
        <translation>Uložit jako PD&amp;F...</translation>
    </message>
    <message>
        <source>Writes the dictionary, or the entries found, as a PDF file ready to print</source>
        <translation>Zapíše slovník nebo nalezená hesla jako soubor PDF připravený k tisku</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Tisknout...</translation>
    </message>
    <message>
        <source>Prints the dictionary, or the entries found</source>
        <translation>Vytiskne slovník nebo nalezená hesla</translation>
    </message>
    <message>
        <source>Set &amp;title...</source>
        <translation>Nastavit ná&amp;zev...</translation>
    </message>
    <message>
        <source>Dictionar&amp;y properties...</source>
        <translation>&amp;Vlastnosti slovníku...</translation>
    </message>
    <message>
        <source>Shows and edits the dictionary&apos;s description, author, website and e-mail</source>
        <translation>Zobrazí a upraví popis, autora, web a e-mail slovníku</translation>
    </message>
    <message>
        <source>&amp;Delete words...</source>
        <translation>&amp;Smazat slova...</translation>
    </message>
    <message>
        <source>Deletes one or more words</source>
        <translation>Smaže jedno nebo více slov</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Hledat...</translation>
    </message>
    <message>
        <source>Finds a text in words and descriptions</source>
        <translation>Hledá text ve slovech a popisech</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Konec</translation>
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
        <translation>Vrací a opakuje změny</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Zpět</translation>
    </message>
    <message>
        <source>Undoes the last change</source>
        <translation>Vrátí poslední změnu</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>Z&amp;novu</translation>
    </message>
    <message>
        <source>Redoes the last change undone</source>
        <translation>Znovu provede poslední vrácenou změnu</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Možnosti</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Předvolby</translation>
    </message>
    <message>
        <source>&amp;Confirmations</source>
        <translation>&amp;Potvrzování</translation>
    </message>
    <message>
        <source>Confirmation and warning settings</source>
        <translation>Nastavení potvrzování a upozornění</translation>
    </message>
    <message>
        <source>&amp;Add new word</source>
        <translation>&amp;Přidání nového slova</translation>
    </message>
    <message>
        <source>Asks to add new word when Enter was pressed</source>
        <translation>Po stisku Enter se zeptá, zda přidat nové slovo</translation>
    </message>
    <message>
        <source>&amp;First modification</source>
        <translation>P&amp;rvní změna</translation>
    </message>
    <message>
        <source>Asks to make the first modification to the dictionary</source>
        <translation>Zeptá se před první změnou slovníku</translation>
    </message>
    <message>
        <source>&amp;Delete word(s)</source>
        <translation>&amp;Smazání slov</translation>
    </message>
    <message>
        <source>Asks to delete selected words</source>
        <translation>Zeptá se před smazáním vybraných slov</translation>
    </message>
    <message>
        <source>&amp;Save changes</source>
        <translation>&amp;Uložení změn</translation>
    </message>
    <message>
        <source>Asks to save the modified dictionary</source>
        <translation>Zeptá se, zda uložit změněný slovník</translation>
    </message>
    <message>
        <source>&amp;Exit program</source>
        <translation>U&amp;končení programu</translation>
    </message>
    <message>
        <source>Asks to exit the program</source>
        <translation>Zeptá se před ukončením programu</translation>
    </message>
    <message>
        <source>&amp;Refreshing interval</source>
        <translation>&amp;Interval obnovování</translation>
    </message>
    <message>
        <source>Refresh &amp;immediately</source>
        <translation>Obnovit &amp;okamžitě</translation>
    </message>
    <message>
        <source>Refreshes the description panel immediately (after 0 sec)</source>
        <translation>Obnoví panel s popisem okamžitě (po 0 s)</translation>
    </message>
    <message>
        <source>Refresh after 0.&amp;1 sec</source>
        <translation>Obnovit po 0,&amp;1 s</translation>
    </message>
    <message>
        <source>Refreshes the description panel after 0.1 (1/10) sec</source>
        <translation>Obnoví panel s popisem po 0,1 (1/10) s</translation>
    </message>
    <message>
        <source>Refresh after 0.&amp;2 sec</source>
        <translation>Obnovit po 0,&amp;2 s</translation>
    </message>
    <message>
        <source>Refreshes the description panel after 0.2 (1/5) sec</source>
        <translation>Obnoví panel s popisem po 0,2 (1/5) s</translation>
    </message>
    <message>
        <source>Refresh after 0.&amp;5 sec</source>
        <translation>Obnovit po 0,&amp;5 s</translation>
    </message>
    <message>
        <source>Refreshes the description panel after 0.5 (1/2) sec</source>
        <translation>Obnoví panel s popisem po 0,5 (1/2) s</translation>
    </message>
    <message>
        <source>Refresh after 1 &amp;sec</source>
        <translation>Obnovit po 1 &amp;s</translation>
    </message>
    <message>
        <source>Refreshes the description panel after 1 sec</source>
        <translation>Obnoví panel s popisem po 1 s</translation>
    </message>
    <message>
        <source>Always on &amp;top</source>
        <translation>&amp;Vždy navrchu</translation>
    </message>
    <message>
        <source>Makes the panel visible even if inactive</source>
        <translation>Okno zůstane viditelné, i když není aktivní</translation>
    </message>
    <message>
        <source>Show status &amp;bar</source>
        <translation>Zobrazit &amp;stavový řádek</translation>
    </message>
    <message>
        <source>Shows status bar at the bottom of the form</source>
        <translation>Zobrazí stavový řádek v dolní části okna</translation>
    </message>
    <message>
        <source>&amp;Word wrap</source>
        <translation>&amp;Zalamovat řádky</translation>
    </message>
    <message>
        <source>Wraps the lines that are longer than the window</source>
        <translation>Zalomí řádky delší než okno</translation>
    </message>
    <message>
        <source>Autosave s&amp;ettings</source>
        <translation>&amp;Automaticky ukládat nastavení</translation>
    </message>
    <message>
        <source>Saves settings on exit</source>
        <translation>Při ukončení uloží nastavení</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Nápověda</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Nápověda</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;O programu</translation>
    </message>
    <message>
        <source>About this program</source>
        <translation>O tomto programu</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Smazat</translation>
    </message>
    <message>
        <source>Deletes this word</source>
        <translation>Smaže toto slovo</translation>
    </message>
</context>
<context>
    <name>lexarion::MainWindow</name>
    <message>
        <source>Not enough memory for &quot;%1&quot;.</source>
        <translation>Pro „%1“ není dost paměti.</translation>
    </message>
    <message>
        <source>Added: %1
Replaced: %2
Appended: %3
Left alone: %4
Refused: %5</source>
        <translation>Přidáno: %1
Nahrazeno: %2
Připojeno: %3
Ponecháno: %4
Odmítnuto: %5</translation>
    </message>
    <message numerus="yes">
        <source>%1 lines were joined to an earlier line with the same headword.</source>
        <translation>
            <numerusform>%1 řádek byl připojen k dřívějšímu řádku se stejným heslem.</numerusform>
            <numerusform>%1 řádky byly připojeny k dřívějším řádkům se stejným heslem.</numerusform>
            <numerusform>%1 řádků bylo připojeno k dřívějším řádkům se stejným heslem.</numerusform>
        </translation>
    </message>
    <message>
        <source>The dictionary is now a Unicode one.</source>
        <translation>Slovník je nyní v Unicode.</translation>
    </message>
    <message>
        <source>Refused lines:</source>
        <translation>Odmítnuté řádky:</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>řádek %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>(%1 more not listed)</source>
        <translation>
            <numerusform>(%1 další neuveden)</numerusform>
            <numerusform>(%1 další neuvedeny)</numerusform>
            <numerusform>(%1 dalších neuvedeno)</numerusform>
        </translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation>Upozornění: %1</translation>
    </message>
    <message numerus="yes">
        <source>%1 entries with an empty description were left out: StarDict readers cannot show them.</source>
        <translation>
            <numerusform>%1 heslo s prázdným popisem bylo vynecháno: čtečky StarDict je nedokážou zobrazit.</numerusform>
            <numerusform>%1 hesla s prázdným popisem byla vynechána: čtečky StarDict je nedokážou zobrazit.</numerusform>
            <numerusform>%1 hesel s prázdným popisem bylo vynecháno: čtečky StarDict je nedokážou zobrazit.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 entries were left out: their headwords hold the character 0 or pass 255 bytes.</source>
        <translation>
            <numerusform>%1 heslo bylo vynecháno: obsahuje znak 0 nebo je delší než 255 bajtů.</numerusform>
            <numerusform>%1 hesla byla vynechána: obsahují znak 0 nebo jsou delší než 255 bajtů.</numerusform>
            <numerusform>%1 hesel bylo vynecháno: obsahují znak 0 nebo jsou delší než 255 bajtů.</numerusform>
        </translation>
    </message>
    <message>
        <source>“%1” is not in the dictionary — press Enter to add it</source>
        <translation>„%1“ ve slovníku není — přidáte jej klávesou Enter</translation>
    </message>
    <message>
        <source>,</source>
        <comment>thousands separator</comment>
        <translation>&#xa0;</translation>
    </message>
    <message>
        <source>Add &quot;%1&quot;</source>
        <translation>přidání „%1“</translation>
    </message>
    <message>
        <source>Delete 1 word</source>
        <translation>smazání 1 slova</translation>
    </message>
    <message numerus="yes">
        <source>Delete %1 words</source>
        <translation>
            <numerusform>smazání %1 slova</numerusform>
            <numerusform>smazání %1 slov</numerusform>
            <numerusform>smazání %1 slov</numerusform>
        </translation>
    </message>
    <message>
        <source>Description of &quot;%1&quot;</source>
        <translation>popis „%1“</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>název</translation>
    </message>
    <message>
        <source>Import (1 entry)</source>
        <translation>import (1 heslo)</translation>
    </message>
    <message numerus="yes">
        <source>Import (%1 entries)</source>
        <translation>
            <numerusform>import (%1 heslo)</numerusform>
            <numerusform>import (%1 hesla)</numerusform>
            <numerusform>import (%1 hesel)</numerusform>
        </translation>
    </message>
    <message>
        <source>Language</source>
        <translation>jazyk</translation>
    </message>
    <message>
        <source>Convert to Unicode</source>
        <translation>převod do Unicode</translation>
    </message>
    <message>
        <source>Convert to Windows-1250</source>
        <translation>převod do Windows-1250</translation>
    </message>
    <message numerus="yes">
        <source>Recovery (%1 changes)</source>
        <translation>
            <numerusform>obnova (%1 změna)</numerusform>
            <numerusform>obnova (%1 změny)</numerusform>
            <numerusform>obnova (%1 změn)</numerusform>
        </translation>
    </message>
    <message>
        <source>Splitter</source>
        <translation>Rozdělovač</translation>
    </message>
    <message>
        <source>Status bar</source>
        <translation>Stavový řádek</translation>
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
        <translation>Chybí dialog pro název.</translation>
    </message>
    <message>
        <source>This Windows-1250 dictionary cannot hold %1. Convert this dictionary to Unicode? Older versions cannot open Unicode dictionaries.</source>
        <translation>Tento slovník ve Windows-1250 nemůže obsahovat %1. Převést slovník do Unicode? Starší verze slovníky v Unicode neotevřou.</translation>
    </message>
    <message>
        <source>%1 cannot be held in Windows-1250 and was stored as &quot;?&quot;</source>
        <translation>%1 nelze ve Windows-1250 uložit, uloženo jako „?“</translation>
    </message>
    <message>
        <source>Unknown Xelm format</source>
        <translation>Neznámý formát Xelm</translation>
    </message>
    <message>
        <source>An error occured.</source>
        <translation>Došlo k chybě.</translation>
    </message>
    <message>
        <source>The @ characters at the beginning of lines had to replace with %</source>
        <translation>Znaky @ na začátku řádků bylo nutné nahradit znakem %</translation>
    </message>
    <message>
        <source>The text format cannot keep every line break of the descriptions: line feeds are saved as line breaks and a line break at the end of a description is dropped. The first description changed is that of &quot;%1&quot;.</source>
        <translation>Textový formát nedokáže zachovat všechny konce řádků v popisech: odřádkování se uloží jako konce řádků a konec řádku na konci popisu se vypustí. První změněný popis je u hesla „%1“.</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>Undo or Redo, then the step</comment>
        <translation>%1: %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 entries were left out: dictd cannot look up a headword with a line break or without a letter or digit.</source>
        <translation>
            <numerusform>%1 heslo bylo vynecháno: dictd neumí vyhledat heslo se zalomením řádku nebo bez písmene či číslice.</numerusform>
            <numerusform>%1 hesla byla vynechána: dictd neumí vyhledat heslo se zalomením řádku nebo bez písmene či číslice.</numerusform>
            <numerusform>%1 hesel bylo vynecháno: dictd neumí vyhledat heslo se zalomením řádku nebo bez písmene či číslice.</numerusform>
        </translation>
    </message>
    <message>
        <source>Word</source>
        <translation>Slovo</translation>
    </message>
    <message>
        <source>Type a word to show its description; Enter adds a word the dictionary does not have</source>
        <translation>Napište slovo a zobrazí se jeho popis; Enter přidá slovo, které slovník nemá</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>Slova</translation>
    </message>
    <message>
        <source>The words of the dictionary; choosing one shows its description</source>
        <translation>Slova slovníku; výběrem slova se zobrazí jeho popis</translation>
    </message>
    <message>
        <source>The word whose description is shown</source>
        <translation>Slovo, jehož popis je zobrazen</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Popis</translation>
    </message>
    <message>
        <source>The description (translation) of the shown word</source>
        <translation>Popis (překlad) zobrazeného slova</translation>
    </message>
    <message>
        <source>Notes and the number of words</source>
        <translation>Poznámky a počet slov</translation>
    </message>
    <message>
        <source>Importing “%1”...</source>
        <translation>Importuje se „%1“...</translation>
    </message>
    <message>
        <source>Exporting “%1”...</source>
        <translation>Exportuje se „%1“...</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Změněno</translation>
    </message>
    <message>
        <source>“%1” was written.</source>
        <translation>Soubor „%1“ byl zapsán.</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Vlastnosti</translation>
    </message>
    <message>
        <source>description</source>
        <translation>popis</translation>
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
        <translation>Formáty Windows-1250 nemají místo pro vlastnosti slovníku (%1): soubor byl uložen bez nich. Uložte slovník jako unicodový, aby se zachovaly.</translation>
    </message>
    <message>
        <source>1 entry with an empty description was left out: StarDict readers cannot show it.</source>
        <translation>1 heslo s prázdným popisem bylo vynecháno: čtečky StarDict ho nedokážou zobrazit.</translation>
    </message>
    <message>
        <source>1 entry was left out: its headword holds the character 0 or passes 255 bytes.</source>
        <translation>1 heslo bylo vynecháno: obsahuje znak 0 nebo je delší než 255 bajtů.</translation>
    </message>
    <message>
        <source>1 entry was left out: dictd cannot look up a headword with a line break or without a letter or digit.</source>
        <translation>1 heslo bylo vynecháno: dictd neumí vyhledat heslo se zalomením řádku nebo bez písmene či číslice.</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>sloučení</translation>
    </message>
</context>
<context>
    <name>lexarion::PropertiesDialog</name>
    <message>
        <source>Only Unicode dictionaries keep these properties in their file.</source>
        <translation>Jen unicodové slovníky uchovávají tyto vlastnosti ve svém souboru.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>Dictionary properties</source>
        <translation>Vlastnosti slovníku</translation>
    </message>
    <message>
        <source>&amp;Description (authors, licence):</source>
        <translation>&amp;Popis (autoři, licence):</translation>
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
        <translation>&amp;Poslední soubory</translation>
    </message>
    <message>
        <source>Opens a dictionary used lately</source>
        <translation>Otevře nedávno použitý slovník</translation>
    </message>
</context>
<context>
    <name>lexarion::SearchPanel</name>
    <message>
        <source>1 entry found</source>
        <translation>Nalezeno 1 heslo</translation>
    </message>
    <message>
        <source>1 entry found so far…</source>
        <translation>Zatím nalezeno 1 heslo…</translation>
    </message>
    <message numerus="yes">
        <source>%1 entries found</source>
        <translation>
            <numerusform>Nalezeno %1 heslo</numerusform>
            <numerusform>Nalezena %1 hesla</numerusform>
            <numerusform>Nalezeno %1 hesel</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 entries found so far…</source>
        <translation>
            <numerusform>Zatím nalezeno %1 heslo…</numerusform>
            <numerusform>Zatím nalezena %1 hesla…</numerusform>
            <numerusform>Zatím nalezeno %1 hesel…</numerusform>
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
        <translation>Hledat</translation>
    </message>
    <message>
        <source>Text to find in words and descriptions</source>
        <translation>Text hledaný ve slovech a popisech</translation>
    </message>
    <message>
        <source>Finds the text in words and descriptions (Enter shows the entry, Esc closes)</source>
        <translation>Hledá text ve slovech a popisech (Enter zobrazí heslo, Esc zavře)</translation>
    </message>
    <message>
        <source>Found entries (Enter or a click shows the entry)</source>
        <translation>Nalezená hesla (Enter nebo kliknutí zobrazí heslo)</translation>
    </message>
    <message>
        <source>Text to find in words and descriptions; Enter shows the entry, Esc closes</source>
        <translation>Text hledaný ve slovech a popisech; Enter zobrazí heslo, Esc zavře</translation>
    </message>
    <message>
        <source>Found entries</source>
        <translation>Nalezená hesla</translation>
    </message>
    <message>
        <source>Entries whose word or description holds the text; Enter or a click shows the entry</source>
        <translation>Hesla, jejichž slovo nebo popis obsahuje text; Enter nebo kliknutí zobrazí heslo</translation>
    </message>
    <message>
        <source>How many entries were found</source>
        <translation>Kolik hesel bylo nalezeno</translation>
    </message>
</context>
<context>
    <name>lexarion::TitleDialog</name>
    <message>
        <source>Name of the dictionary:</source>
        <translation>Název slovníku:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>Uložit jako...</translation>
    </message>
</context>
<context>
    <name>lexarion::WordListPane</name>
    <message>
        <source>List of words (press Enter to add new word)</source>
        <translation>Seznam slov (Enter přidá nové slovo)</translation>
    </message>
</context>
</TS>
