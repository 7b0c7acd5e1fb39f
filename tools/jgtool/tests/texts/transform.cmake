# The texts of "transform" in Japanese (see texts/common.cmake).

# The help: the command's description, its options and the footer.
cli_case(NAME jgtool.texts.transform.help TOOL jgtool ARGS transform --help LANG ja
         STDOUT_MATCH "^選択を移動、回転、反転、拡大縮小し、コマンドとして交換ファイルに保存します\n.*--to FILE +交換ファイル（既定: 今いるフォルダーの JWC_TEMP.TXT）\n.*--rotate DEG +中心のまわりに DEG 度、反時計回りに回転します\n.*--dry-run +保存するはずのバイト列を出力し、FILE はそのままにします\n\nFILE を読み、すべての図形に手順を書いた順に行い.*終了コード: 0 終わりました。.*FILE は元のままです。\n$")

# A refused step or a pivot the file cannot give: one line naming the
# option and the value, and the exchange file as it was.
set(names not_degrees not_move not_factor scale_zero scale_to_nothing not_pivot indicated_point_range
    indicated_point_not_given nothing_after_pivot no_step)
set(argss "--rotate abc" "--move 5" "--scale 2x" "--scale 2,0" "--scale 1e-200 --scale 1e-200"
    "--about nowhere --rotate 90" "--about ip100 --rotate 90" "--about ip7 --rotate 90" "--rotate 90 --about centre"
    "--keep-text-size")
set(messages "--rotate: 'abc' は角度（度）の数ではありません"
    "--move: '5' は DX,DY（コンマで区切った 2 つの数）ではありません"
    "--scale: '2x' は倍率 S でも、2 つの倍率 SX,SY でもありません"
    "--scale: '2,0' では図面が大きさのない点に縮み、どの手順でも元に戻せません: 0 以外の倍率を指定してください"
    "手順を合わせた拡大縮小が、数で表せないほど大きいか、大きさのないものになります: JWC_TEMP.TXT は元のままです"
    "--about: 'nowhere' は X,Y、centre、ipN のどれでもありません" "--about ip100: 指示点の番号は 1..99 です"
    "--about ip7: JWC_TEMP.TXT には指示点 7 がありません"
    "--about centre: その後に手順がありません（--about は、その後の手順の中心を決めます）"
    "transform: 手順がありません: --move DX,DY、--rotate DEG、--mirror DEG、--scale S のどれかを指定してください（jgtool transform --help をご覧ください）")
foreach(name args message IN ZIP_LISTS names argss messages)
  separate_arguments(args UNIX_COMMAND "${args}")
  cli_case(NAME jgtool.texts.transform.${name} TOOL jgtool ARGS transform ${args} COPY ${sample} LANG ja EXIT 2
           STDERR_MATCH "^jgtool: ${message}\n$" OUTPUT @WORK@/JWC_TEMP.TXT EXPECT_OUTPUT ${sample})
endforeach()
cli_case(NAME jgtool.texts.transform.no_area TOOL jgtool ARGS transform --about centre --rotate 90
         COPY ${fixtures}/render_arc.txt LANG ja EXIT 2
         STDERR_MATCH "^jgtool: --about centre: JWC_TEMP.TXT には選択範囲がありません\n$")

# What the steps could not carry over as they are, said once the commands
# are saved: a block left out, a circle made an elliptic arc, one text and
# several texts fitted to two scales.
set(names block_left_out circle_to_arc text_fitted texts_fitted)
set(files ${sample} ${fixtures}/transform_circle.txt ${fixtures}/render_text.txt ${fixtures}/text_box.txt)
set(argss "--rotate 90" "--scale 2,1" "--rotate 30 --scale 2,1" "--rotate 30 --scale 2,1")
set(messages "ブロック 1 個を除きました: ブロックを書き戻すコマンドはありません"
    "2 つの異なる倍率で、円 1 個が楕円弧になりました"
    "文字 1 個を 2 つの異なる倍率に合わせました（同じ基線の上に、同じ面積で）"
    "文字 2 個を 2 つの異なる倍率に合わせました（それぞれ同じ基線の上に、同じ面積で）")
foreach(name file args message IN ZIP_LISTS names files argss messages)
  separate_arguments(args UNIX_COMMAND "${args}")
  cli_case(NAME jgtool.texts.transform.${name} TOOL jgtool ARGS transform --dry-run ${args} COPY ${file} LANG ja
           STDOUT_MATCH "\r\n" STDERR_MATCH "^jgtool: JWC_TEMP.TXT: ${message}\n$")
endforeach()
