# The language jgtool speaks, and what jgtool itself and every command say,
# in Japanese, natively (console_check.py shows them under Wine). The cases
# of each room's texts are in the room's file here. The user's language
# comes from the locale.

# The language: Japanese for a Japanese user, English when JGTOOL_LANG=en
# says so; JGTOOL_LANG=ja for anyone.
cli_case(NAME jgtool.texts.japanese_user TOOL jgtool ARGS nosuch USER_LOCALE ja_JP.UTF-8 EXIT 2
         STDERR_MATCH "^jgtool: 'nosuch' というコマンドはありません（read、write")
cli_case(NAME jgtool.texts.japanese_user_asks_english TOOL jgtool ARGS nosuch USER_LOCALE ja_JP.UTF-8 LANG en
         EXIT 2 STDERR_MATCH "^jgtool: unknown command 'nosuch' \\(read, write")
cli_case(NAME jgtool.texts.english_user TOOL jgtool ARGS nosuch USER_LOCALE C.UTF-8 EXIT 2
         STDERR_MATCH "^jgtool: unknown command 'nosuch'")
cli_case(NAME jgtool.texts.asked_japanese TOOL jgtool ARGS nosuch USER_LOCALE C.UTF-8 LANG ja EXIT 2
         STDERR_MATCH "というコマンドはありません")

# The help: its own words, the descriptions and the footer.
cli_case(NAME jgtool.texts.help TOOL jgtool ARGS --help LANG ja
         STDOUT_MATCH "^CAD の交換ファイルの中身を見せ.*使い方: [^\n]*jgtool \\[オプション\\] コマンド.*オプション:.*-h,--help +この説明を表示して終わります.*コマンド:.*終了コード: 0 終わりました")

# The parser's findings in words of our own.
cli_case(NAME jgtool.texts.no_command TOOL jgtool ARGS LANG ja EXIT 2
         STDERR_MATCH "^jgtool: コマンドを指定してください: read、write")
cli_case(NAME jgtool.texts.unknown_option TOOL jgtool ARGS read --bogus LANG ja EXIT 2
         STDERR_MATCH "^jgtool: 次の引数は受け付けません: --bogus（jgtool --help をご覧ください）")
cli_case(NAME jgtool.texts.options_excluded TOOL jgtool ARGS read --lines --tsv LANG ja EXIT 2
         STDERR_MATCH "^jgtool: --tsv と --lines はいっしょに指定できません|^jgtool: --lines と --tsv はいっしょに指定できません")
cli_case(NAME jgtool.texts.argument_required TOOL jgtool ARGS stats LANG ja EXIT 2
         STDERR_MATCH "^jgtool: FILE を指定してください")
cli_case(NAME jgtool.texts.value_missing TOOL jgtool ARGS read -o LANG ja EXIT 2
         STDERR_MATCH "^jgtool: --output の後に値を指定してください（")

# Files every command reads.
cli_case(NAME jgtool.texts.no_such_file TOOL jgtool ARGS read 無い.txt LANG ja EXIT 2
         STDERR_MATCH "^jgtool: 無い.txt を読めません: そのファイルはありません")

cli_case(NAME jgtool.texts.not_one_of TOOL jgtool ARGS read --encoding bogus LANG ja EXIT 2
         STDERR_MATCH "^jgtool: --encoding に bogus は指定できません。utf8,utf16,ansi のどれかです")

# An empty file name, which cli_case cannot give: said by the option's name.
foreach(case "read|-o" "write|--to" "transform|--rotate|90|--to" "emit|${all}|-o")
  string(REPLACE "|" ";" arguments "${case}")
  list(GET arguments 0 command)
  list(GET arguments -1 option)
  string(REGEX REPLACE "[^a-z]" "" name "${command}${option}")
  add_test(NAME jgtool.texts.empty_file_name.${name} COMMAND jgtool ${arguments} "")
  set_tests_properties(jgtool.texts.empty_file_name.${name} PROPERTIES ENVIRONMENT JGTOOL_LANG=ja
                       PASS_REGULAR_EXPRESSION "^jgtool: --(output|to): ファイル名が空です\n$")
endforeach()
