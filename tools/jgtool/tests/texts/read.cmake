# The texts of "read" in Japanese (see texts/common.cmake).

# The help: the command's description, its options and the footer; dump's
# description.
cli_case(NAME jgtool.texts.read.help TOOL jgtool ARGS read --help LANG ja
         STDOUT_MATCH "^FILE の図面とそのすべての図形を、JSON かタブ区切りの行で出力します\n.*FILE +交換ファイル（既定は、今いるフォルダーの JWC_TEMP.TXT）\n.*--commands CMDFILE +コマンド ファイル CMDFILE を CAD が実行したときに.*-o,--output OUT +標準出力の代わりに OUT に書きます.*\n\n形式の版、読み込みの報告.*標準エラー出力にその文字を示します。\n$")
cli_case(NAME jgtool.texts.dump.help TOOL jgtool ARGS dump --help LANG ja
         STDOUT_MATCH "^read FILE と同じです: モデル全体を 1 つの JSON の文書で出力します\n.*交換ファイル\n")

# The output is data, the same in every language.
cli_case(NAME jgtool.texts.read.output_is_data TOOL jgtool ARGS read --lines ${all} LANG ja
         STDOUT ${expected}/all_records.read-lines.jsonl)

# A character that tab-separated lines in the ANSI code page cannot hold.
cli_case(NAME jgtool.texts.read.not_in_ansi TOOL jgtool ARGS read --tsv --encoding ansi ${fixtures}/cafe.txt LANG ja
         STDOUT ${expected}/cafe.read-ansi.tsv
         STDERR_MATCH "^jgtool: 2 行目: U\\+00E9 é は ANSI コード ページにないので、\\? として書きました\n$")

# read --commands: a command file with problems, the host's own file and a
# file without a command.
cli_case(NAME jgtool.texts.read.commands.problems TOOL jgtool ARGS read --lines --commands ${fixtures}/check_lines.txt
         LANG ja STDOUT ${expected}/check_lines.read-lines.jsonl
         STDERR_MATCH "^jgtool: [^\n]*check_lines.txt: 問題が 13 件あります。コマンドでない行は何も加えません（jgtool check [^\n]*check_lines.txt をご覧ください）\n$")
cli_case(NAME jgtool.texts.read.commands.host_file TOOL jgtool ARGS read --tsv --commands JWC_TEMP.TXT COPY ${all}
         LANG ja STDOUT_MATCH "^drawing\t"
         STDERR_MATCH "^jgtool: JWC_TEMP.TXT は CAD が書いたままの交換ファイルで、コマンドではありません: 何も加わりません（CAD はキャンセルとして扱います）\n$")
cli_case(NAME jgtool.texts.read.commands.none TOOL jgtool ARGS read --commands ${fixtures}/random.bin LANG ja EXIT 2
         STDERR_MATCH "^jgtool: [^\n]*random.bin には、ライブラリが書くコマンドが 1 つもありません（理由は jgtool check [^\n]*random.bin でわかります）\n$")
