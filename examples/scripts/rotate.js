// rotate.js [DEG]: turns the whole selection by DEG degrees (default 90)
// counter-clockwise about the centre of the selection area.
//
// A transformation program in JScript for Windows Script Host that leaves
// the geometry to jgtool.exe beside this script: "jgtool.exe transform"
// reads JWC_TEMP.TXT in the current folder, turns every entity exactly (an
// arc's angles, an ellipse's tilt, a dimension's text kept readable) and
// saves the commands into the file. replace.js beside it shows how a script
// reads the selection and writes operations itself.
//
//   cscript //nologo rotate.js 90
//
// jgtool.exe runs hidden, its messages (a bad angle, the blocks it cannot
// write back) gathered in a file and shown here, where the script's own
// would be. Exit codes: 2 bad arguments; otherwise jgtool's.
//
// This file is ASCII: Windows Script Host reads a script in the ANSI code
// page.

var fso = new ActiveXObject("Scripting.FileSystemObject");
var shell = new ActiveXObject("WScript.Shell");
var jgtool = fso.BuildPath(fso.GetParentFolderName(WScript.ScriptFullName), "jgtool.exe");

if (WScript.Arguments.length > 1) {
    WScript.Echo("usage: rotate.js [DEG]");
    WScript.Quit(2);
}
var angle = WScript.Arguments.length == 1 ? WScript.Arguments(0) : "90";
// cmd runs jgtool.exe hidden, with its standard error into a file of its
// own; the angle goes to jgtool as given (it reads full-width digits too).
var said = fso.BuildPath(fso.GetSpecialFolder(2), fso.GetTempName());
var code = shell.Run('%ComSpec% /c ""' + jgtool + '" transform --about centre --rotate "' + angle + '" 2> "' +
                     said + '""', 0, true);
if (fso.FileExists(said)) {
    var file = fso.OpenTextFile(said, 1);
    var text = file.AtEndOfStream ? "" : file.ReadAll();
    file.Close();
    fso.DeleteFile(said);
    if (text != "")
        WScript.Echo(text.replace(/\s+$/, ""));
}
WScript.Quit(code);
