<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="sk">
<context>
    <name>TForm1</name>
    <message>
        <source>Brulomka</source>
        <translation>Brulomka</translation>
    </message>
    <message>
        <source>Obrázok</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Zatiaľ prázdny, celý biely.</source>
        <translation>Empty so far, all white.</translation>
    </message>
    <message>
        <source>Text na brulomka</source>
        <translation>Text for brulomka</translation>
    </message>
    <message>
        <source>Pomenúva pole s textom, ktorý sa vytieňuje.</source>
        <translation>Names the box with the text to shade.</translation>
    </message>
    <message>
        <source>&amp;Tieňuj</source>
        <translation>&amp;Shade</translation>
    </message>
    <message>
        <source>Po stlačení vytieňuje napísaný text.</source>
        <translation>When pressed, shades the typed text.</translation>
    </message>
    <message>
        <source>Text, ktorý tlačidlo Tieňuj nakreslí s tieňom.</source>
        <translation>The text that the Shade button draws with its shadow.</translation>
    </message>
    <message>
        <source>Zmení veľkosť písma.</source>
        <translation>Changes the font size.</translation>
    </message>
    <message>
        <source>Veľkosť písma</source>
        <translation>Font size</translation>
    </message>
    <message>
        <source>Zmení farbu písma.</source>
        <translation>Changes the font colour.</translation>
    </message>
    <message>
        <source>Text „%1“, výška %2, farba %3</source>
        <extracomment>What the picture area shows after a press: the text, the font height in pixels and the colour&apos;s identifier, which stays untranslated.</extracomment>
        <translation>Text “%1”, height %2, colour %3</translation>
    </message>
    <message>
        <source>Kopírovať obrázok</source>
        <translation>Copy Picture</translation>
    </message>
    <message>
        <source>Uložiť obrázok ako…</source>
        <translation>Save Picture As…</translation>
    </message>
    <message>
        <source>Obrázok sa nepodarilo uložiť do súboru „%1“: %2.</source>
        <extracomment>A save that failed: the file&apos;s path and the system&apos;s reason, such as &quot;No such file or directory&quot;.</extracomment>
        <translation>The picture could not be saved to “%1”: %2.</translation>
    </message>
</context>
<context>
    <name>TSpinEdit</name>
    <message>
        <source>Zvýšiť</source>
        <extracomment>The size box&apos;s up arrow, which adds one to the font height.</extracomment>
        <translation>Increase</translation>
    </message>
    <message>
        <source>Znížiť</source>
        <extracomment>The size box&apos;s down arrow, which takes one from the font height.</extracomment>
        <translation>Decrease</translation>
    </message>
</context>
</TS>
