<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>QFileDialog</name>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
Die Datei konnte nicht gefunden werden.
Stellen Sie sicher, dass der Dateiname richtig ist.</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>Die Datei %1 existiert bereits.
Soll sie überschrieben werden?</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Paste</source>
        <translation>Einf&amp;ügen</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>Could not save: no file name was given.</source>
        <translation>Speichern nicht möglich: Es wurde kein Dateiname angegeben.</translation>
    </message>
    <message>
        <source>Could not save “%1”</source>
        <translation>„%1“ konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>Could not open “%1”</source>
        <translation>„%1“ konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Could not open: no file name was given.</source>
        <translation>Öffnen nicht möglich: Es wurde kein Dateiname angegeben.</translation>
    </message>
    <message>
        <source>the file is larger than %1</source>
        <translation>die Datei ist größer als %1</translation>
    </message>
    <message>
        <source>its symbolic links lead round in a loop, or through more than %1 links</source>
        <translation>ihre symbolischen Verknüpfungen führen im Kreis oder über mehr als %1 Verknüpfungen</translation>
    </message>
    <message>
        <source>it is a symbolic link that another user made in a folder that other users may write to</source>
        <translation>es ist eine symbolische Verknüpfung, die ein anderer Benutzer in einem Ordner angelegt hat, in den auch andere Benutzer schreiben dürfen</translation>
    </message>
    <message>
        <source>it is a symbolic link to a missing file, in a folder that other users may write to</source>
        <translation>es ist eine symbolische Verknüpfung auf eine fehlende Datei, in einem Ordner, in den auch andere Benutzer schreiben dürfen</translation>
    </message>
    <message>
        <source>cannot use “%1”: %2</source>
        <translation>„%1“ kann nicht verwendet werden: %2</translation>
    </message>
    <message>
        <source>the file changed while it was being saved</source>
        <translation>die Datei wurde geändert, während sie gespeichert wurde</translation>
    </message>
    <message>
        <source>there is no folder to keep it in</source>
        <translation>es gibt keinen Ordner, in dem sie aufbewahrt werden kann</translation>
    </message>
    <message>
        <source>no backup copy could be made before writing over the file (%1)</source>
        <translation>vor dem Überschreiben der Datei konnte keine Sicherungskopie angelegt werden (%1)</translation>
    </message>
    <message>
        <source>%1; putting the old content back failed too (%2), it is kept in “%3”</source>
        <translation>%1; auch das Zurückschreiben des alten Inhalts ist fehlgeschlagen (%2), er liegt in „%3“</translation>
    </message>
    <message>
        <source>Could not restore “%1”</source>
        <translation>„%1“ konnte nicht wiederhergestellt werden</translation>
    </message>
    <message>
        <source>Could not restore: no file name was given.</source>
        <translation>Wiederherstellen nicht möglich: Es wurde kein Dateiname angegeben.</translation>
    </message>
    <message>
        <source>no backup copy of it was left by an interrupted save</source>
        <translation>ein abgebrochenes Speichern hat keine Sicherungskopie davon hinterlassen</translation>
    </message>
    <message>
        <source>title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>page text</source>
        <translation>Seitentext</translation>
    </message>
    <message>
        <source>picture link</source>
        <translation>Bild-Link</translation>
    </message>
    <message>
        <source>picture address</source>
        <translation>Bildadresse</translation>
    </message>
    <message>
        <source>hyperlink description</source>
        <translation>Link-Beschreibung</translation>
    </message>
    <message>
        <source>website address</source>
        <translation>Webadresse</translation>
    </message>
    <message>
        <source>e-mail link description</source>
        <translation>E-Mail-Link-Beschreibung</translation>
    </message>
    <message>
        <source>e-mail address</source>
        <translation>E-Mail-Adresse</translation>
    </message>
    <message>
        <source>the %1 holds a line break, which a page details file cannot keep; remove it and save again</source>
        <translation>das Feld „%1“ enthält einen Zeilenumbruch, den eine Seitendetaildatei nicht aufnehmen kann; entfernen Sie ihn und speichern Sie erneut</translation>
    </message>
    <message>
        <source>the page holds characters that %1 cannot store</source>
        <translation>die Seite enthält Zeichen, die %1 nicht speichern kann</translation>
    </message>
    <message>
        <source>the file is empty, but a page details file has eight lines</source>
        <translation>die Datei ist leer, eine Seitendetaildatei hat aber acht Zeilen</translation>
    </message>
    <message>
        <source>the file ends after line %1, but a page details file has eight lines</source>
        <translation>die Datei endet nach Zeile %1, eine Seitendetaildatei hat aber acht Zeilen</translation>
    </message>
    <message>
        <source>line %1 is empty</source>
        <translation>Zeile %1 ist leer</translation>
    </message>
    <message>
        <source>line %1 holds only a double quote</source>
        <translation>Zeile %1 enthält nur ein doppeltes Anführungszeichen</translation>
    </message>
    <message>
        <source>A save of “%1” was cut off before it finished, so the file may be incomplete. A copy of the file from before that save was kept in “%2”.

Put that copy back before opening the file?</source>
        <translation>Das Speichern von „%1“ wurde vor seinem Ende abgebrochen, die Datei ist daher möglicherweise unvollständig. Eine Kopie der Datei von vor diesem Speichern wurde in „%2“ aufbewahrt.

Diese Kopie vor dem Öffnen der Datei wiederherstellen?</translation>
    </message>
    <message>
        <source>Interrupted Save</source>
        <translation>Abgebrochenes Speichern</translation>
    </message>
    <message>
        <source>Could not print to “%1”: %2</source>
        <translation>Drucken nach „%1“ nicht möglich: %2</translation>
    </message>
    <message>
        <source>the PDF file was not written completely</source>
        <translation>die PDF-Datei wurde nicht vollständig geschrieben</translation>
    </message>
    <message>
        <source>The printer could not be started.</source>
        <translation>Der Drucker konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>The printer could not start a new page.</source>
        <translation>Der Drucker konnte keine neue Seite beginnen.</translation>
    </message>
    <message>
        <source>The printed document could not be finished.</source>
        <translation>Das Druckdokument konnte nicht abgeschlossen werden.</translation>
    </message>
</context>
<context>
    <name>pw::AppTexts</name>
    <message>
        <source>Pagewright - %1</source>
        <translation>Pagewright - %1</translation>
    </message>
    <message>
        <source>Pagewright - Untitled</source>
        <translation>Pagewright - Unbenannt</translation>
    </message>
    <message>
        <source>There was a file error.</source>
        <translation>Es ist ein Dateifehler aufgetreten.</translation>
    </message>
    <message>
        <source>File Error</source>
        <translation>Dateifehler</translation>
    </message>
    <message>
        <source>This file is stored as %1, which cannot hold every character it now contains.

Save it as UTF-8 instead? The page&apos;s META should then name UTF-8 (&lt;META charset=&quot;utf-8&quot;&gt;), or browsers will show it garbled.</source>
        <translation>Diese Datei ist als %1 gespeichert, das nicht jedes Zeichen aufnehmen kann, das sie jetzt enthält.

Stattdessen als UTF-8 speichern? Das META der Seite sollte dann UTF-8 nennen (&lt;META charset=&quot;utf-8&quot;&gt;), sonst zeigen Browser sie verstümmelt an.</translation>
    </message>
    <message>
        <source>This file is stored as %1, which cannot hold every character it now contains.

Save it as UTF-8 instead?</source>
        <translation>Diese Datei ist als %1 gespeichert, das nicht jedes Zeichen aufnehmen kann, das sie jetzt enthält.

Stattdessen als UTF-8 speichern?</translation>
    </message>
    <message>
        <source>Save as UTF-8?</source>
        <translation>Als UTF-8 speichern?</translation>
    </message>
</context>
<context>
    <name>pw::BrowserPreview</name>
    <message>
        <source>View in Browser</source>
        <translation>Im Browser ansehen</translation>
    </message>
    <message>
        <source>The page could not be written for the browser.</source>
        <translation>Die Seite konnte nicht für den Browser geschrieben werden.</translation>
    </message>
    <message>
        <source>No browser could be started to show %1.</source>
        <translation>Es konnte kein Browser gestartet werden, um %1 anzuzeigen.</translation>
    </message>
    <message>
        <source>The browser shows a temporary copy in %1, outside the page&apos;s folder, so pictures and links with relative addresses may not show.</source>
        <translation>Der Browser zeigt eine vorläufige Kopie in %1, außerhalb des Ordners der Seite; Bilder und Links mit relativen Adressen fehlen dort vielleicht.</translation>
    </message>
</context>
<context>
    <name>pw::CodeWindow</name>
    <message>
        <source>HTML code</source>
        <translation>HTML-Code</translation>
    </message>
    <message>
        <source>Open HTML File</source>
        <translation>HTML-Datei öffnen</translation>
    </message>
    <message>
        <source>Save HTML File As</source>
        <translation>HTML-Datei speichern unter</translation>
    </message>
    <message>
        <source>Saved HTML Text to %1</source>
        <translation>HTML-Text in %1 gespeichert</translation>
    </message>
    <message>
        <source>Saved Text</source>
        <translation>Text gespeichert</translation>
    </message>
    <message>
        <source>Save HTML file?</source>
        <translation>HTML-Datei speichern?</translation>
    </message>
    <message>
        <source>Save File?</source>
        <translation>Datei speichern?</translation>
    </message>
    <message>
        <source>Save HTML file before exiting?</source>
        <translation>HTML-Datei vor dem Beenden speichern?</translation>
    </message>
    <message>
        <source>File Not Existing.</source>
        <translation>Die Datei existiert nicht.</translation>
    </message>
    <message>
        <source>&amp;File HTML</source>
        <translation>HTML-&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New HTML</source>
        <translation>&amp;Neues HTML</translation>
    </message>
    <message>
        <source>&amp;Open HTML ...</source>
        <translation>HTML ö&amp;ffnen ...</translation>
    </message>
    <message>
        <source>&amp;Save HTML</source>
        <translation>HTML &amp;speichern</translation>
    </message>
    <message>
        <source>Save &amp;As HTML ...</source>
        <translation>HTML speichern &amp;unter ...</translation>
    </message>
    <message>
        <source>&amp;Print HTML ...</source>
        <translation>HTML &amp;drucken ...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Insert HTML</source>
        <translation>HTML einfügen</translation>
    </message>
    <message>
        <source>Insert &amp;Text ...</source>
        <translation>&amp;Text einfügen ...</translation>
    </message>
    <message>
        <source>Insert &amp;HyperLink ...</source>
        <translation>&amp;Link einfügen ...</translation>
    </message>
    <message>
        <source>Insert &amp;PictureLink ...</source>
        <translation>&amp;Bild-Link einfügen ...</translation>
    </message>
    <message>
        <source>Insert &amp;EmailLink ...</source>
        <translation>&amp;E-Mail-Link einfügen ...</translation>
    </message>
    <message>
        <source>Insert &amp;Break</source>
        <translation>&amp;Zeilenumbruch einfügen</translation>
    </message>
    <message>
        <source>&amp;View in Browser</source>
        <translation>Im &amp;Browser ansehen</translation>
    </message>
</context>
<context>
    <name>pw::CommandLine</name>
    <message>
        <source>Write simple web pages and edit their HTML.</source>
        <translation>Einfache Webseiten schreiben und ihr HTML bearbeiten.</translation>
    </message>
    <message>
        <source>Displays this help.</source>
        <translation>Zeigt diese Hilfe an.</translation>
    </message>
    <message>
        <source>Page details files and HTML files to open.</source>
        <translation>Die zu öffnenden Seitendetail- und HTML-Dateien.</translation>
    </message>
    <message>
        <source>[FILE...]</source>
        <translation>[DATEI...]</translation>
    </message>
</context>
<context>
    <name>pw::EditorCommands</name>
    <message>
        <source>Passed the end of the text; continued from the start.</source>
        <translation>Ende des Textes erreicht; die Suche geht am Anfang weiter.</translation>
    </message>
    <message>
        <source>Passed the start of the text; continued from the end.</source>
        <translation>Anfang des Textes erreicht; die Suche geht am Ende weiter.</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Alles auswählen</translation>
    </message>
    <message>
        <source>&amp;Find ...</source>
        <translation>&amp;Suchen ...</translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation>Weitersu&amp;chen</translation>
    </message>
    <message>
        <source>Find Pre&amp;vious</source>
        <translation>&amp;Vorheriges suchen</translation>
    </message>
    <message>
        <source>Rep&amp;lace ...</source>
        <translation>Ersetze&amp;n ...</translation>
    </message>
    <message>
        <source>&amp;Go to Line ...</source>
        <translation>&amp;Gehe zu Zeile ...</translation>
    </message>
    <message>
        <source>Cannot find &quot;%1&quot;.</source>
        <translation>„%1“ wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message numerus="yes">
        <source>%n replaced.</source>
        <translation>
            <numerusform>%n ersetzt.</numerusform>
            <numerusform>%n ersetzt.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>pw::FindDialog</name>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Fi&amp;nd what:</source>
        <translation>Such&amp;en nach:</translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation>&amp;Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>&amp;Whole word</source>
        <translation>Nur ganze &amp;Wörter</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>&amp;Aufwärts</translation>
    </message>
    <message>
        <source>&amp;Down</source>
        <translation>A&amp;bwärts</translation>
    </message>
    <message>
        <source>&amp;Find Next</source>
        <translation>Weiter&amp;suchen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>pw::GoToLineDialog</name>
    <message>
        <source>Go to Line</source>
        <translation>Gehe zu Zeile</translation>
    </message>
    <message>
        <source>&amp;Line number (1 to %1):</source>
        <translation>&amp;Zeilennummer (1 bis %1):</translation>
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
        <source>Enter a line number from 1 to %1.</source>
        <translation>Geben Sie eine Zeilennummer von 1 bis %1 ein.</translation>
    </message>
</context>
<context>
    <name>pw::InsertDialog</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Insert Text</source>
        <translation>Text einfügen</translation>
    </message>
    <message>
        <source>Te&amp;xt</source>
        <translation>Absatzte&amp;xt</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Absatztext</translation>
    </message>
    <message>
        <source>Insert Hyperlink</source>
        <translation>Link einfügen</translation>
    </message>
    <message>
        <source>Hyperlink</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>&amp;Description</source>
        <translation>&amp;Beschreibung</translation>
    </message>
    <message>
        <source>Hyperlink description</source>
        <translation>Link-Beschreibung</translation>
    </message>
    <message>
        <source>&amp;Website URL</source>
        <translation>&amp;Webadresse</translation>
    </message>
    <message>
        <source>Website address</source>
        <translation>Webadresse</translation>
    </message>
    <message>
        <source>Must enter a Hyperlink.</source>
        <translation>Bitte geben Sie einen Link ein.</translation>
    </message>
    <message>
        <source>Insert Picture Link</source>
        <translation>Bild-Link einfügen</translation>
    </message>
    <message>
        <source>Picture Hyperlink</source>
        <translation>Bild mit Link</translation>
    </message>
    <message>
        <source>Picture &amp;Link</source>
        <translation>Bild-&amp;Link</translation>
    </message>
    <message>
        <source>Picture link</source>
        <translation>Bild-Link</translation>
    </message>
    <message>
        <source>&amp;Picture (URL)</source>
        <translation>&amp;Bild (URL)</translation>
    </message>
    <message>
        <source>Picture address</source>
        <translation>Bildadresse</translation>
    </message>
    <message>
        <source>Must enter a Picture URL.</source>
        <translation>Bitte geben Sie eine Bild-URL ein.</translation>
    </message>
    <message>
        <source>Picture URL</source>
        <translation>Bild-URL</translation>
    </message>
    <message>
        <source>Insert Email Link</source>
        <translation>E-Mail-Link einfügen</translation>
    </message>
    <message>
        <source>Email Link</source>
        <translation>E-Mail-Link</translation>
    </message>
    <message>
        <source>D&amp;escription</source>
        <translation>B&amp;eschreibung</translation>
    </message>
    <message>
        <source>E-mail link description</source>
        <translation>E-Mail-Link-Beschreibung</translation>
    </message>
    <message>
        <source>E&amp;Mail Address</source>
        <translation>E-&amp;Mail-Adresse</translation>
    </message>
    <message>
        <source>E-mail address</source>
        <translation>E-Mail-Adresse</translation>
    </message>
    <message>
        <source>Must enter a email address.</source>
        <translation>Bitte geben Sie eine E-Mail-Adresse ein.</translation>
    </message>
    <message>
        <source>Email Address</source>
        <translation>E-Mail-Adresse</translation>
    </message>
</context>
<context>
    <name>pw::MessageBoxes</name>
    <message>
        <source>&amp;Recover</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
</context>
<context>
    <name>pw::PageDetailsWindow</name>
    <message>
        <source>Open Page Details</source>
        <translation>Seitendetails öffnen</translation>
    </message>
    <message>
        <source>Save Page Details As</source>
        <translation>Seitendetails speichern unter</translation>
    </message>
    <message>
        <source>Could not open “%1”</source>
        <translation>„%1“ konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Save the file?</source>
        <translation>Datei speichern?</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save file before exiting?</source>
        <translation>Datei vor dem Beenden speichern?</translation>
    </message>
    <message>
        <source>Save File?</source>
        <translation>Datei speichern?</translation>
    </message>
    <message>
        <source>Could not save “%1”</source>
        <translation>„%1“ konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Saved As HTML Text to %1</source>
        <translation>Als HTML-Text in %1 gespeichert</translation>
    </message>
    <message>
        <source>Saved As Text</source>
        <translation>Als Text gespeichert</translation>
    </message>
    <message>
        <source>&amp;Title</source>
        <translation>&amp;Titel</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Te&amp;xt</source>
        <translation>Seitente&amp;xt</translation>
    </message>
    <message>
        <source>Page text</source>
        <translation>Seitentext</translation>
    </message>
    <message>
        <source>Picture &amp;Link</source>
        <translation>Bild-&amp;Link</translation>
    </message>
    <message>
        <source>Picture link</source>
        <translation>Bild-Link</translation>
    </message>
    <message>
        <source>&amp;Picture (URL)</source>
        <translation>&amp;Bild (URL)</translation>
    </message>
    <message>
        <source>Picture address</source>
        <translation>Bildadresse</translation>
    </message>
    <message>
        <source>&amp;Description</source>
        <translation>Besc&amp;hreibung</translation>
    </message>
    <message>
        <source>Hyperlink description</source>
        <translation>Link-Beschreibung</translation>
    </message>
    <message>
        <source>&amp;Website URL</source>
        <translation>&amp;Webadresse</translation>
    </message>
    <message>
        <source>Website address</source>
        <translation>Webadresse</translation>
    </message>
    <message>
        <source>D&amp;escription</source>
        <translation>B&amp;eschreibung</translation>
    </message>
    <message>
        <source>E-mail link description</source>
        <translation>E-Mail-Link-Beschreibung</translation>
    </message>
    <message>
        <source>E&amp;Mail Address</source>
        <translation>E-&amp;Mail-Adresse</translation>
    </message>
    <message>
        <source>E-mail address</source>
        <translation>E-Mail-Adresse</translation>
    </message>
    <message>
        <source>&amp;Create HTML ...</source>
        <translation>HTML er&amp;zeugen ...</translation>
    </message>
    <message>
        <source>&amp;Settings ...</source>
        <translation>Ein&amp;stellungen ...</translation>
    </message>
    <message>
        <source>Picture Hyperlink</source>
        <translation>Bild mit Link</translation>
    </message>
    <message>
        <source>Hyperlink</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>Email Link</source>
        <translation>E-Mail-Link</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Open ...</source>
        <translation>Ö&amp;ffnen ...</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As ...</source>
        <translation>Speichern &amp;unter ...</translation>
    </message>
    <message>
        <source>&amp;Print ...</source>
        <translation>&amp;Drucken ...</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>pw::RecoveryController</name>
    <message>
        <source>Pagewright cannot keep recovery copies of your unsaved work. Save often until this is put right.</source>
        <translation>Pagewright kann keine Wiederherstellungskopien Ihrer ungespeicherten Arbeit anlegen. Speichern Sie oft, bis das behoben ist.</translation>
    </message>
</context>
<context>
    <name>pw::RecoveryCopy</name>
    <message>
        <source>The recovery copy is damaged (at %1).</source>
        <translation>Die Wiederherstellungskopie ist beschädigt (bei %1).</translation>
    </message>
    <message>
        <source>Could not read the recovery copy</source>
        <translation>Die Wiederherstellungskopie konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>The recovery copy was written by another version of Pagewright.</source>
        <translation>Die Wiederherstellungskopie stammt von einer anderen Version von Pagewright.</translation>
    </message>
    <message>
        <source>This is not a recovery copy.</source>
        <translation>Das ist keine Wiederherstellungskopie.</translation>
    </message>
    <message>
        <source>The recovery copy is incomplete or damaged.</source>
        <translation>Die Wiederherstellungskopie ist unvollständig oder beschädigt.</translation>
    </message>
    <message>
        <source>The recovery copy is damaged (after its last field).</source>
        <translation>Die Wiederherstellungskopie ist beschädigt (nach ihrem letzten Feld).</translation>
    </message>
</context>
<context>
    <name>pw::RecoveryOffer</name>
    <message>
        <source>Pagewright closed without saving your changes. Recover them?</source>
        <translation>Pagewright wurde beendet, ohne Ihre Änderungen zu speichern. Wiederherstellen?</translation>
    </message>
</context>
<context>
    <name>pw::RecoveryPlace</name>
    <message>
        <source>Could not write the recovery folder “%1”</source>
        <translation>Der Wiederherstellungsordner „%1“ konnte nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>pw::ReplaceDialog</name>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Fi&amp;nd what:</source>
        <translation>Such&amp;en nach:</translation>
    </message>
    <message>
        <source>Re&amp;place with:</source>
        <translation>Ersetzen &amp;durch:</translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation>&amp;Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>&amp;Whole word</source>
        <translation>Nur ganze &amp;Wörter</translation>
    </message>
    <message>
        <source>&amp;Find Next</source>
        <translation>Weiter&amp;suchen</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>E&amp;rsetzen</translation>
    </message>
    <message>
        <source>Replace &amp;All</source>
        <translation>&amp;Alle ersetzen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>pw::SettingsDialog</name>
    <message>
        <source>&amp;Title</source>
        <translation>&amp;Titel</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Picture &amp;Link</source>
        <translation>Bild-&amp;Link</translation>
    </message>
    <message>
        <source>Picture link</source>
        <translation>Bild-Link</translation>
    </message>
    <message>
        <source>&amp;Picture (URL)</source>
        <translation>&amp;Bild (URL)</translation>
    </message>
    <message>
        <source>Picture address</source>
        <translation>Bildadresse</translation>
    </message>
    <message>
        <source>&amp;Description</source>
        <translation>Besc&amp;hreibung</translation>
    </message>
    <message>
        <source>Hyperlink description</source>
        <translation>Link-Beschreibung</translation>
    </message>
    <message>
        <source>&amp;Website (URL)</source>
        <translation>&amp;Webadresse (URL)</translation>
    </message>
    <message>
        <source>Website address</source>
        <translation>Webadresse</translation>
    </message>
    <message>
        <source>D&amp;escription</source>
        <translation>B&amp;eschreibung</translation>
    </message>
    <message>
        <source>E-mail link description</source>
        <translation>E-Mail-Link-Beschreibung</translation>
    </message>
    <message>
        <source>E&amp;Mail Address</source>
        <translation>E-&amp;Mail-Adresse</translation>
    </message>
    <message>
        <source>E-mail address</source>
        <translation>E-Mail-Adresse</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>The %1 does not fit the settings file: it takes %2 bytes, and a field keeps %3. Shorten it and press OK again.</source>
        <translation>Der Wert „%1“ passt nicht in die Einstellungsdatei: Er belegt %2 Bytes, ein Feld fasst %3. Kürzen Sie ihn und klicken Sie erneut auf OK.</translation>
    </message>
    <message>
        <source>The stored settings could not be read, so they are not replaced. %1</source>
        <translation>Die gespeicherten Einstellungen konnten nicht gelesen werden und werden daher nicht ersetzt. %1</translation>
    </message>
</context>
</TS>
