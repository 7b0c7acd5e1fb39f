# The texts of "run" in Japanese (see texts/common.cmake).

# The help: the command's description, its options and the footer.
cli_case(NAME jgtool.texts.run.help TOOL jgtool ARGS run --help LANG ja
         STDOUT_MATCH "^外部変形のプログラムを、CAD が実行するのと同じように試します: jgtool run \\[OPTIONS\\] -- PROGRAM.*--timeout S +S 秒でプログラムを打ち切ります（既定は 60 秒。0 なら制限なし）\n.*\n新しいフォルダー（--keep で指定しなければ「外部変形 テスト」という名前）.*終了コード: 0 プログラムが終わり.*フォルダーは最後に削除します。\n$")

# What stops a run before the program runs: one line each.
set(names no_program program_before_dashes timeout keep_not_empty)
set(argss "run" "run --json prog x -- y" "run --timeout 5秒 -- prog" "run --keep ${fixtures} -- prog")
set(messages "run: -- の後にプログラムを指定してください。たとえば: jgtool run -- python3 move.py 10 0"
    "run: プログラムは -- の後に書きます: jgtool run \\[OPTIONS\\] -- PROGRAM \\[ARGS...\\]。たとえば: jgtool run -- prog x y"
    "--timeout: '5秒' は秒数ではありません" "--keep: [^\n]*fixtures は空ではありません。新しいフォルダーを指定してください")
foreach(name args message IN ZIP_LISTS names argss messages)
  separate_arguments(args UNIX_COMMAND "${args}")
  cli_case(NAME jgtool.texts.run.${name} TOOL jgtool ARGS ${args} LANG ja EXIT 2 STDERR_MATCH "^jgtool: ${message}\n$")
endforeach()

# The report: each way a program ends, and what the host finds afterwards.
# The first lines of the output and the count of the others; a program that
# writes commands (checked, and what they add); one that fails with a
# message on standard error; one that deletes the file, crashes, or runs
# too long.
set(report "^実行: [^\n]*run_probe[^\n]*\nフォルダー: [^\n]*外部変形 テスト（削除しました）\n")
cli_case(NAME jgtool.texts.run.report TOOL jgtool ARGS run -- ${probe} cat LANG ja
         STDOUT_MATCH "${report}終了コード: 0\n標準出力:\n  file=[^\n]*\n(  [^\n]*\n)*  （ほかに [0-9]+ 行）\nJWC_TEMP.TXT: CAD が書いたままです: CAD はこの実行をキャンセルとして扱います\n$")
cli_case(NAME jgtool.texts.run.written_back TOOL jgtool ARGS run -- ${probe} garbage LANG ja EXIT 1
         STDOUT_MATCH "${report}終了コード: 0\nJWC_TEMP.TXT: 書き戻されました\n  JWC_TEMP.TXT:1: [^\n]*\n  JWC_TEMP.TXT: [^\n]*\n加わる図形: circle 1\n$")
cli_case(NAME jgtool.texts.run.standard_error TOOL jgtool ARGS run -- ${probe} LANG ja EXIT 3
         STDOUT_MATCH "${report}終了コード: 2\n標準エラー出力:\n  usage: run_probe[^\n]*\nJWC_TEMP.TXT: CAD が書いたままです")
cli_case(NAME jgtool.texts.run.deleted TOOL jgtool ARGS run -- ${probe} delete LANG ja EXIT 1
         STDOUT_MATCH "${report}終了コード: 0\nJWC_TEMP.TXT: なくなりました: CAD はコマンドを受け取りません（保存に失敗すると、ファイルは削除されます）\n$")
cli_case(NAME jgtool.texts.run.crashed TOOL jgtool ARGS run -- ${probe} crash LANG ja EXIT 3
         STDOUT_MATCH "${report}プログラムが異常終了しました: [^\n]+\n(.*\n)?JWC_TEMP.TXT: CAD が書いたままです")
cli_case(NAME jgtool.texts.run.timed_out TOOL jgtool ARGS run --timeout 1 -- ${probe} hang LANG ja EXIT 3
         STDOUT_MATCH "${report}プログラムが 1 秒を過ぎても終わらないので、打ち切りました\n")
# A kept folder, and the messages of a jgtool that the program ran, in the
# language of that jgtool (the user's).
cli_case(NAME jgtool.texts.run.messages TOOL jgtool ARGS run --keep @WORK@/保存 -- $<TARGET_FILE:jgtool> stats none.txt
         LANG ja EXIT 3
         STDOUT_MATCH "\nフォルダー: [^\n]*保存（残しました）\n終了コード: 2\n標準エラー出力:\n  jgtool: none.txt を読めません: そのファイルはありません\njgtool のメッセージ:\n  jgtool stats: none.txt を読めません: そのファイルはありません\nJWC_TEMP.TXT: CAD が書いたままです")

# A program that cannot be started: what to do, with its name (no "%1");
# in the JSON report the same reason in English, as JSON is data.
cli_case(NAME jgtool.texts.run.not_found TOOL jgtool ARGS run -- no-such-program LANG ja EXIT 3
         STDOUT_MATCH "\nプログラムを起動できませんでした: no-such-program が見つかりません: パスを付けて指定するか、今いるフォルダーか PATH のフォルダーに置いてください\nJWC_TEMP.TXT: CAD が書いたままです")
cli_case(NAME jgtool.texts.run.json_stays_english TOOL jgtool ARGS run --json -- no-such-program LANG ja EXIT 3
         STDOUT_MATCH "\n  \"error\": \"no-such-program was not found: give its path, or put it in the current folder or on PATH\",\n")
