# The texts of "check" in Japanese (see texts/common.cmake).

# The help of check, stats and emit: description, options and footer.
cli_case(NAME jgtool.texts.check.help TOOL jgtool ARGS check --help LANG ja
         STDOUT_MATCH "^コマンド ファイルの中の、ライブラリが書くコマンドでない行を示します\n.*コマンド ファイル: SaveTempFile が書くとおりの交換ファイル\n.*--json +見つけたものを JSON で出力します\n\nFILE を CAD と同じように読み.*終了コードは、示すものがなければ 0、あれば 1 です。\n$")
cli_case(NAME jgtool.texts.stats.help TOOL jgtool ARGS stats --help LANG ja
         STDOUT_MATCH "^FILE の行、図形、連続線、レイヤの数を JSON で出力します\n.*交換ファイル\n.*\n\n行の数、空の行の数、.*図形が使うレイヤを出力します。\n$")
cli_case(NAME jgtool.texts.emit.help TOOL jgtool ARGS emit --help LANG ja
         STDOUT_MATCH "^FILE のすべての図形を、CAD へのコマンドとして書き直します\n.*--polylines +S_EntAllp を使います.*--lgrp N +レイヤグループ 0-15\n.*--scol N +ソリッドの RGB 値 0-16777215（赤 \\+ 緑\\*256 \\+ 青\\*65536）。--col 10 といっしょに\n.*\n\nFILE を読み、読み込みが残した属性を忘れ（S_Init）.*ブロックは書きません。\n$")

# The report: every reason of fixtures/check_lines.txt with FILE:LINE: as
# it is, and the count. JSON is data: the same as in English.
cli_case(NAME jgtool.texts.check.report TOOL jgtool ARGS check JWC_TEMP.TXT COPY ${fixtures}/check_lines.txt LANG ja
         EXIT 1
         STDOUT_MATCH "^JWC_TEMP.TXT:2: ライブラリが書く形ではない数です\nJWC_TEMP.TXT:3: 空白が余分か、足りません\nJWC_TEMP.TXT:4: 値の数が違います\nJWC_TEMP.TXT:5: ライブラリが書く範囲の外の値です\n.*JWC_TEMP.TXT:7: コマンドではありません\nJWC_TEMP.TXT:8: 文字のヘッダーが、空白と引用符で終わっていません\nJWC_TEMP.TXT:9: 空の行です\nJWC_TEMP.TXT:11: 目に見える字が 1 つもない文字です\nJWC_TEMP.TXT:12: msg の後に、寸法の線、文字のヘッダー、文字がありません\nJWC_TEMP.TXT:16: hq の後の行です\nJWC_TEMP.TXT:17: 最後の行の後に改行がありません\nJWC_TEMP.TXT:17: hq の後の行です\nJWC_TEMP.TXT: 17 行、コマンド 4 個、問題 13 件\n$")
cli_case(NAME jgtool.texts.check.json_is_data TOOL jgtool ARGS check --json JWC_TEMP.TXT COPY ${fixtures}/check_lines.txt
         LANG ja EXIT 1 STDOUT ${expected}/check_lines.json)
cli_case(NAME jgtool.texts.check.clean TOOL jgtool ARGS check JWC_TEMP.TXT COPY ${expected}/all_records.emit.txt LANG ja
         STDOUT_MATCH "^JWC_TEMP.TXT: [0-9]+ 行、コマンド [0-9]+ 個、問題なし\n$")
# The findings about the file's bytes, which have no line.
set(names empty utf16 without_mark after_mark)
set(files ${fixtures}/empty.txt ${fixtures}/utf16le.txt ${fixtures}/check_utf8_without_mark.txt
    ${fixtures}/check_cp932_after_mark.txt)
set(findings "JWC_TEMP.TXT: 空のファイルです（コマンドがないとき、ライブラリは hq を書きます）\n"
    "JWC_TEMP.TXT: UTF-16 です。ライブラリは UTF-16 を書きません\n"
    "JWC_TEMP.TXT:3: BOM のない UTF-8 です: ANSI コード ページとして読みます\n"
    "JWC_TEMP.TXT:3: UTF-8 の BOM の後に、UTF-8 でないバイトがあります\n")
foreach(name file finding IN ZIP_LISTS names files findings)
  cli_case(NAME jgtool.texts.check.bytes.${name} TOOL jgtool ARGS check JWC_TEMP.TXT COPY ${file} LANG ja EXIT 1
           STDOUT_MATCH "^${finding}")
endforeach()
cli_case(NAME jgtool.texts.check.undecodable TOOL jgtool ARGS check JWC_TEMP.TXT COPY ${fixtures}/random.bin LANG ja
         EXIT 1 STDOUT_MATCH "^JWC_TEMP.TXT:1: ANSI コード ページで読めないバイトがあります\n")
# The host's own exchange file: one line, and in JSON the English reason.
cli_case(NAME jgtool.texts.check.host_file TOOL jgtool ARGS check JWC_TEMP.TXT COPY ${all} LANG ja EXIT 1
         STDOUT_MATCH "^JWC_TEMP.TXT: CAD が書いたままの交換ファイルで、コマンドではありません（プログラムは何も書き戻していません。CAD はこのファイルをキャンセルとして扱います）\n$")
cli_case(NAME jgtool.texts.check.host_file.json TOOL jgtool ARGS check --json JWC_TEMP.TXT COPY ${all} LANG ja EXIT 1
         STDOUT ${expected}/all_records.check.json)

# Made here: a command and a text header without its text (one command, one
# problem); "hq" alone (one line); 1002 lines that are no command, two more
# than the findings listed.
set(made ${CMAKE_CURRENT_BINARY_DIR}/texts)
file(WRITE ${made}/missing_text.txt "lg0\r\nch 0 0 1 0 \"\r\n")
file(WRITE ${made}/hq.txt "hq\r\n")
string(REPEAT "x\r\n" 1002 lines)
file(WRITE ${made}/many_problems.txt "${lines}")
# The counts in English keep their singular forms; the reasons that the
# other cases do not show are the library's own words (its JSON's).
cli_case(NAME jgtool.texts.check.singular TOOL jgtool ARGS check JWC_TEMP.TXT COPY ${made}/missing_text.txt LANG en
         EXIT 1
         STDOUT_MATCH "^JWC_TEMP.TXT:2: text header without its text line\nJWC_TEMP.TXT: 2 lines, 1 command, 1 problem\n$")
cli_case(NAME jgtool.texts.check.singular.ja TOOL jgtool ARGS check JWC_TEMP.TXT COPY ${made}/missing_text.txt LANG ja
         EXIT 1
         STDOUT_MATCH "^JWC_TEMP.TXT:2: 文字のヘッダーの後に、その文字の行がありません\nJWC_TEMP.TXT: 2 行、コマンド 1 個、問題 1 件\n$")
cli_case(NAME jgtool.texts.check.one_line TOOL jgtool ARGS check JWC_TEMP.TXT COPY ${made}/hq.txt LANG en
         STDOUT_MATCH "^JWC_TEMP.TXT: 1 line, 1 command, no problem\n$")
cli_case(NAME jgtool.texts.check.english_reasons TOOL jgtool ARGS check JWC_TEMP.TXT COPY ${fixtures}/utf16le.txt LANG en
         EXIT 1
         STDOUT_MATCH "^JWC_TEMP.TXT: UTF-16, which the library never writes\nJWC_TEMP.TXT:3: text header without its closing blank and quotation mark\n")
cli_case(NAME jgtool.texts.check.english_undecodable TOOL jgtool ARGS check JWC_TEMP.TXT COPY ${fixtures}/random.bin
         LANG en EXIT 1 STDOUT_MATCH "^JWC_TEMP.TXT:1: bytes that the ANSI code page cannot decode\n")
cli_case(NAME jgtool.texts.check.more_problems TOOL jgtool ARGS check JWC_TEMP.TXT COPY ${made}/many_problems.txt
         LANG en EXIT 1 STDOUT_MATCH "\nJWC_TEMP.TXT: 2 more problems not listed\nJWC_TEMP.TXT: 1002 lines, 0 commands, 1002 problems\n$")
cli_case(NAME jgtool.texts.check.more_problems.ja TOOL jgtool ARGS check JWC_TEMP.TXT COPY ${made}/many_problems.txt
         LANG ja EXIT 1
         STDOUT_MATCH "\nJWC_TEMP.TXT: ほかに 2 件の問題があります（示していません）\nJWC_TEMP.TXT: 1002 行、コマンド 0 個、問題 1002 件\n$")

# stats prints data: the same as in English.
cli_case(NAME jgtool.texts.stats.is_data TOOL jgtool ARGS stats ${all} LANG ja STDOUT ${expected}/all_records.stats.json)

# emit: bad overrides and options, one line each.
set(names not_a_number outside scol_alone col_10_alone)
set(argss "--col ３．５" "--wid 30001" "--scol 255" "--col 10")
set(messages "--col: '３．５' は整数ではありません" "--wid: 30001 は 0..30000 の範囲の外です（-1 なら図形ごとの値を保ちます）"
    "--scol は --col 10 といっしょのときだけ使えます"
    "--col 10 はソリッドに --scol の RGB 値を与えます: --scol を指定してください")
foreach(name args message IN ZIP_LISTS names argss messages)
  separate_arguments(args UNIX_COMMAND "${args}")
  cli_case(NAME jgtool.texts.emit.${name} TOOL jgtool ARGS emit ${all} ${args} LANG ja EXIT 2
           STDERR_MATCH "^jgtool: ${message}\n$")
endforeach()
# The commands are data, the same in every language.
cli_case(NAME jgtool.texts.emit.output_is_data TOOL jgtool ARGS emit ${all} LANG ja STDOUT ${expected}/all_records.emit.txt)

# run shows check's report in the user's language.
cli_case(NAME jgtool.texts.check.in_run TOOL jgtool ARGS run -- ${probe} garbage LANG ja EXIT 1
         STDOUT_MATCH "\nJWC_TEMP.TXT: 書き戻されました\n  JWC_TEMP.TXT:1: 空白が余分か、足りません\n  JWC_TEMP.TXT: 2 行、コマンド 1 個、問題 1 件\n")
