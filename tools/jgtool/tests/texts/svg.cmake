# The texts of "svg" in Japanese (see texts/common.cmake).

# The help: the command's description, its options and the footer.
cli_case(NAME jgtool.texts.svg.help TOOL jgtool ARGS svg --help LANG ja
         STDOUT_MATCH "^交換ファイルの選択を SVG の図に描きます\n.*IN 必須 +CAD が書いたままの交換ファイル\n.*--width PX +図の幅（ピクセル）: 200 から 100000（既定は 1160: 幅 1200 のブラウザーのウィンドウに収まります）\n.*\n\nIN のすべての図形を、y を上にして描きます: .*CAD がそのファイルをキャンセルとして扱うことを図に示します。\n$")

# What stops the picture: one line each.
set(names empty not_an_exchange_file result_not_commands width_not_a_number width_range unwritable)
set(argss "${fixtures}/empty.txt" "${fixtures}/random.bin" "${all} --result ${fixtures}/random.bin"
    "${all} --width 12px" "${all} --width 199" "${all} -o @WORK@/no/such/folder/out.svg")
set(codes 2 2 2 2 2 1)
set(messages "[^\n]*empty.txt は空です: CAD の交換ファイルではありません"
    "[^\n]*random.bin には CAD のレコードがありません（5 行のうち 5 行がどのレコードにも合いません）: CAD の交換ファイルではありません"
    "[^\n]*random.bin にはライブラリが書くコマンドがありません（理由は jgtool check [^\n]*random.bin でわかります）"
    "--width: '12px' はピクセル数を表す整数ではありません" "--width: 199 は 200..100000 の範囲にありません"
    "[^\n]*out.svg に書けません")
foreach(name args code message IN ZIP_LISTS names argss codes messages)
  separate_arguments(args UNIX_COMMAND "${args}")
  cli_case(NAME jgtool.texts.svg.${name} TOOL jgtool ARGS svg ${args} LANG ja EXIT ${code}
           STDERR_MATCH "^jgtool: ${message}\n$")
endforeach()
cli_case(NAME jgtool.texts.svg.stdout_full TOOL jgtool ARGS svg ${fixtures}/render_line.txt STDOUT_TO /dev/full LANG ja
         EXIT 1 STDERR_MATCH "^jgtool: 標準出力に書けません\n$")

# The warnings: lines of the selection that fit no record, lines of the
# command file that are no command.
cli_case(NAME jgtool.texts.svg.unmatched_lines TOOL jgtool ARGS svg ${fixtures}/check_lines.txt LANG ja
         STDOUT_MATCH "^<\\?xml"
         STDERR_MATCH "^jgtool: [^\n]*check_lines.txt: [0-9]+ 行のうち [0-9]+ 行はどのレコードにも合わないので、描きません（jgtool stats で一覧できます）\n$")
cli_case(NAME jgtool.texts.svg.problems TOOL jgtool ARGS svg ${all} --result ${fixtures}/check_lines.txt LANG ja
         STDOUT_MATCH "^<\\?xml"
         STDERR_MATCH "^jgtool: [^\n]*check_lines.txt: 問題が [0-9]+ 件あります。コマンドでない行は描きません（jgtool check をご覧ください）\n$")

# The picture in words: its title, the labels above the panels, the note
# under them and the legend, which follows the note without a blank. Wide
# enough for the note to stand on one line.
set(moved ${expected}/all_records.move-5-3.txt)
set(legend "オレンジの破線: 選択範囲。青灰色の枠: 用紙の端。正方形: ブロックとその名前。</text>")
cli_case(NAME jgtool.texts.svg.side_by_side TOOL jgtool ARGS svg ${all} --result ${moved} --width 5000 LANG ja
         STDOUT_MATCH "<title>all_records.txt と all_records.move-5-3.txt</title>.*>前: all_records.txt の選択、図形 34 個</text>.*>後: all_records.move-5-3.txt で加わるもの、図形 32 個</text>.*>左: all_records.txt の選択、図形 34 個。右（同じ縮尺）: CAD が all_records.move-5-3.txt のコマンドを実行すると加わるもの、図形 32 個。${legend}")
cli_case(NAME jgtool.texts.svg.overlay TOOL jgtool ARGS svg ${all} --result ${moved} --overlay --width 5000 LANG ja
         STDOUT_MATCH ">all_records.txt の選択（灰色）と、all_records.move-5-3.txt で加わるもの（色）</text>.*>灰色: all_records.txt の選択、図形 34 個。色: CAD が all_records.move-5-3.txt のコマンドを実行すると加わるもの、図形 32 個。${legend}")
# The host's own file given back: nothing added, in the picture and on
# standard error.
set(cancelled "all_records.txt は CAD が書いたままの交換ファイルで、コマンドではありません")
cli_case(NAME jgtool.texts.svg.cancelled TOOL jgtool ARGS svg ${all} --result ${all} --width 5000 LANG ja
         STDOUT_MATCH ">後: 何も加わりません。CAD は all_records.txt をキャンセルとして扱います</text>.*>何も加わりません。${cancelled}。プログラムは何も書き戻さず、.*>左: all_records.txt の選択、図形 34 個。右: 何もありません。${cancelled}。"
         STDERR_MATCH "^jgtool: [^\n]*${cancelled}: 何も加わりません（CAD はキャンセルとして扱います）\n$")
cli_case(NAME jgtool.texts.svg.cancelled.overlay TOOL jgtool ARGS svg ${all} --result ${all} --overlay --width 5000
         LANG ja STDOUT_MATCH ">all_records.txt の選択（灰色）。何も加わりません: CAD は all_records.txt をキャンセルとして扱います</text>.*>灰色: all_records.txt の選択、図形 34 個。色の付いたものはありません: ${cancelled}。"
         STDERR_MATCH "キャンセルとして扱います")
# A narrow picture: Japanese lines break between two full-width
# characters, not only at a blank, but never before a small kana ("ブロ" /
# "ック" would).
cli_case(NAME jgtool.texts.svg.narrow TOOL jgtool ARGS svg JWC_TEMP.TXT --width 210 COPY ${all} LANG ja
         STDOUT_MATCH ">オレンジの破線: 選択範囲。青灰</text>\n<text class=\"note\"[^>]*>色の枠: 用紙の端。正方形: ブ</text>\n<text class=\"note\"[^>]*>ロックとその名前。</text>")
