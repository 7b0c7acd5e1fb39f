// replace.js FIND REPLACE [--drop-blocks]: replaces every FIND by REPLACE in
// the texts and dimension texts of the selection.
//
// A transformation program in JScript for Windows Script Host, built on
// jgtool.exe beside this script. The host's batch file runs it in the
// folder that holds JWC_TEMP.TXT, with words in any script:
//
//   cscript //nologo replace.js FIND REPLACE
//
// "jgtool.exe read --lines" gives the selection one JSON object a line (in
// UTF-16, which Scripting.FileSystemObject reads); every entity goes back as
// a plain operation line of "jgtool.exe write --polylines", which writes
// them as the host's commands, attributes kept and polylines whole.
//
// Blocks cannot be written back, so a selection that holds one is refused
// and JWC_TEMP.TXT is left as the host wrote it, unless --drop-blocks is
// given. Exit codes: 0 done; 1 blocks refused; 2 bad arguments; otherwise
// jgtool's.
//
// This file is ASCII: Windows Script Host reads a script in the ANSI code
// page. What the script relies on in JScript: eval reads JSON (there is no
// JSON object); "for (name in object)" gives the members in the order of
// the JSON text; String(number) gives 15 significant digits, as many as the
// library writes, so a number of up to 15 digits goes back unchanged (a
// longer one may come out 1 different in the 15th digit).

var fso = new ActiveXObject("Scripting.FileSystemObject");
var shell = new ActiveXObject("WScript.Shell");
var jgtool = fso.BuildPath(fso.GetParentFolderName(WScript.ScriptFullName), "jgtool.exe");

function quoted(text) {
    return '"' + text.replace(/"/g, '""') + '"';
}

// A message on standard error; by WScript.Echo where there is none (wscript,
// and cscript under Wine).
function tell(message) {
    try {
        WScript.StdErr.WriteLine(message);
    } catch (e) {
        WScript.Echo(message);
    }
}

// Runs jgtool.exe with the arguments (file names quoted: the folder name may
// hold blanks), hidden, and gives its exit code.
function run(args) {
    return shell.Run(quoted(jgtool) + " " + args, 0, true);
}

// An entity as a plain operation line: the kind, then every field in the
// order of the JSON object, nested objects in place, texts in quotation
// marks. "yn" and "index" only tell where the entity was in the file.
function plainLine(entity) {
    var values = [entity.kind];
    function add(object) {
        for (var name in object) {
            var value = object[name];
            if (object == entity && (name == "kind" || name == "yn" || name == "index"))
                continue;
            if (typeof value == "object")
                add(value);
            else if (typeof value == "string")
                values.push(quoted(value));
            else
                values.push(String(value));
        }
    }
    add(entity);
    return values.join(" ");
}

function replace(find, replacement, dropBlocks) {
    var selection = fso.BuildPath(shell.CurrentDirectory, fso.GetTempName());
    var code = run("read --lines --encoding utf16 -o " + quoted(selection));
    if (code != 0)
        return code;
    var input = fso.OpenTextFile(selection, 1, false, -1); // UTF-16
    var entities = [], blocks = 0, replaced = 0;
    input.ReadLine(); // the drawing's settings
    while (!input.AtEndOfStream) {
        var entity = eval("(" + input.ReadLine() + ")");
        var text = entity.kind == "text" ? entity : entity.kind == "dimension" ? entity.txt : null;
        if (text) {
            var parts = text.st.split(find);
            replaced += parts.length - 1;
            text.st = parts.join(replacement);
        }
        if (entity.kind == "block")
            blocks++;
        if (entity.kind != "block" || !dropBlocks)
            entities.push(entity);
    }
    input.Close();
    fso.DeleteFile(selection);
    if (blocks > 0 && !dropBlocks) {
        tell("replace.js: the selection holds " + blocks + " block(s), which cannot be written back; " +
             "select without them or give --drop-blocks");
        return 1;
    }

    var operations = fso.BuildPath(shell.CurrentDirectory, fso.GetTempName());
    var output = fso.CreateTextFile(operations, true, true); // UTF-16
    for (var k = 0; k < entities.length; k++)
        output.WriteLine(plainLine(entities[k]));
    output.Close();
    code = run("write --polylines " + quoted(operations));
    fso.DeleteFile(operations);
    if (code == 0)
        WScript.Echo("replace.js: " + replaced + " replaced");
    return code;
}

var args = [], dropBlocks = false;
for (var k = 0; k < WScript.Arguments.length; k++) {
    if (WScript.Arguments(k) == "--drop-blocks")
        dropBlocks = true;
    else
        args.push(WScript.Arguments(k));
}
if (args.length != 2 || args[0] == "") {
    tell("usage: replace.js FIND REPLACE [--drop-blocks]");
    WScript.Quit(2);
}
WScript.Quit(replace(args[0], args[1], dropBlocks));
