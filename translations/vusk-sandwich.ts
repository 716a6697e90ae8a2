<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>Producer</name>
    <message>
        <source>Vusk on the cob</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vusk field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vusk maze</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vuskbine harvester</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vusk UFO</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Story</name>
    <message>
        <source>Overcome by greed for vusk, you used your savings to sow a field, and after it grew, you burned crop circles into it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A great beam of light shot out of the center of the circle, blasting up into the atmosphere, past the stars, past the planets, out of the solar system.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>And then the aliens came.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You didn&apos;t know what you had done.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You didn&apos;t know what they wanted. You didn&apos;t know if they were friendly. All you knew is you wanted vusk. All the vusk in the universe.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oh, the aliens had vusk alright. And just like you, they weren&apos;t satisfied with the amount they had. When you lit your beacon, they knew what it meant, and they knew what they had to do.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PLANET EARTH DESTROYED.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TOTAL VUSK: 0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GAME OVER</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vusk::MainWindow</name>
    <message>
        <source>Vusk sandwich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vusk collected:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vusk collected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vusk per second</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0x</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Purchase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Purchase %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign up now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Earn 100 free vusk to get started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New game</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick up where you left off, if you already have an account.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load game</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Erase save file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Purchase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vusk on the &amp;cob</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vusk &amp;field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vusk &amp;maze</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vuskbine &amp;harvester</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vusk &amp;UFO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Seek help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About vusk sandwich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not enough vusk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You don&apos;t have enough vusk to buy that.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too many</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can&apos;t own any more of those.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Game saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Game saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The game could not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The game could not be loaded from that file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About vusk sandwich</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vusk sandwich is a production by vusk. To learn more, visit our website: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seriously, seek help.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There&apos;s no escape.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vusk::MessageBox</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ignore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
