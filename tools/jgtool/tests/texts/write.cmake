# The texts of "write" in Japanese (see texts/common.cmake).

# The help: the description, the options, the footer and the operations,
# which stay as they are.
cli_case(NAME jgtool.texts.write.help TOOL jgtool ARGS write --help LANG ja
         STDOUT_MATCH "^操作を 1 行に 1 つ受け取って実行し、できたコマンドを交換ファイルに保存します\n.*OPS +操作のファイル（既定は標準入力。- も標準入力です）\n.*--to FILE +交換ファイル（既定は、今いるフォルダーの JWC_TEMP.TXT）\n.*--polylines +図形の行のまとまりを S_EntAllp と同じように書きます.*--dry-run +保存するはずのバイト列を出力し、FILE はそのままにします\n\nFILE を読み、S_Init を呼び、.*OPS:LINE:COLUMN: 理由 を示し、終了コード 2 で終わり、FILE は元のままです。操作:\n  SendMem s\n  StopJwwGaibu\n.*\n  S_Col col mode\n.*\n  A_SolidG x y r h ka sa da ri\n$")

# A bad line: the position OPS:LINE:COLUMN: as it is in every language,
# then the reason in Japanese. Each case is a good line and the bad one,
# in a file of its own.
set(writeTextsOps ${CMAKE_CURRENT_BINARY_DIR}/texts/write)
function(write_texts_bad_line name line expected)
  file(WRITE ${writeTextsOps}/${name}.ops "S_Col 3 0\n${line}\n")
  cli_case(NAME jgtool.texts.write.${name} TOOL jgtool ARGS write --dry-run ${writeTextsOps}/${name}.ops COPY ${all}
           LANG ja EXIT 2 STDERR_MATCH "^[^\n]*/${name}.ops:2:${expected}\n$")
endfunction()

# Plain lines: the values an operation takes in each of its forms, and an
# entity's with its box.
write_texts_bad_line(values "S_Col 3" "8: S_Col の値は 2 個（col mode）ですが、1 個あります")
write_texts_bad_line(values_forms "S_Attr 1 2"
                     "11: S_Attr の値は 1 個（att）、または 5 個（at1 at2 at3 at4 at5）ですが、2 個あります")
write_texts_bad_line(values_none "S_Init 1" "9: S_Init の値は 0 個ですが、1 個あります")
write_texts_bad_line(values_box "text 0 0 0 2 1 0 0 0 0 1 3 3 0 0 0 1 0 \"f\" \"s\" 0 0"
                     "51: text の値は 19 個（枠を付けると 27 個）ですが、21 個あります")
write_texts_bad_line(unknown_operation "S_Foo 1" "1: \"S_Foo\" という操作はありません")
write_texts_bad_line(whole_number "S_Col 3.5 0" "7: '3.5' ではなく、整数を書いてください")
write_texts_bad_line(out_of_range "S_Col 99999999999 0"
                     "7: 99999999999 は整数の範囲（-2147483648..2147483647）を超えています")
# The column counts characters, not bytes.
write_texts_bad_line(blank_after_quote "S_Text 0 0 0 1 0 \"文字\"x" "22: 閉じる引用符の後に空白がありません")
write_texts_bad_line(solid_colour "S_EntAll -1 -1 10 -1 -1 -1 -1 -1"
                     "1: Col 10 ではソリッドに SolidCol の RGB 値が付きます: SolidCol（赤 \\+ 緑 \\* 256 \\+ 青 \\* 65536）も指定してください")

# JSON lines: an operation's fields (or none), an entity's, and the syntax.
write_texts_bad_line(needs "{\"op\": \"S_Col\", \"col\": 3}"
                     "1: S_Col には \"mode\" が要ります（S_Col のフィールド: col、mode）")
write_texts_bad_line(no_fields "{\"op\": \"S_Init\", \"x\": 1}"
                     "18: S_Init に \"x\" というフィールドはありません（S_Init のフィールド: なし）")
write_texts_bad_line(kind_code "{\"kind\": \"line\", \"yn\": 2}" "24: \"yn\" には line のコード 1 を書いてください")
write_texts_bad_line(leading_zero "{\"op\": \"S_Col\", \"col\": 03, \"mode\": 0}" "24: 数の先頭に余分な 0 があります")
write_texts_bad_line(given_twice "{\"op\": \"S_Col\", \"op\": \"S_Lay\"}" "17: \"op\" が 2 度書かれています")

# The bytes of OPS, in UTF-8 and in the ANSI code page.
set(writeTextsRandom ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/random.bin)
cli_case(NAME jgtool.texts.write.not_utf8 TOOL jgtool ARGS write --dry-run ${writeTextsRandom} COPY ${all} LANG ja
         EXIT 2 STDERR_MATCH "^[^\n]*/random.bin:1:2: UTF-8 でないバイトがあります（ANSI コード ページなら --encoding ansi を指定するか、操作を UTF-8 で保存してください）\n$")
cli_case(NAME jgtool.texts.write.not_ansi TOOL jgtool ARGS write --dry-run --encoding ansi ${writeTextsRandom}
         COPY ${all} LANG ja EXIT 2
         STDERR_MATCH "^[^\n]*/random.bin:1:1: ANSI コード ページの文字にならないバイトがあります\n$")

# The warning of a save into code page 932.
cli_case(NAME jgtool.texts.write.unencodable TOOL jgtool ARGS write --to @WORK@/JWC_TEMP.TXT
         ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/text_beyond_cp932.ops COPY ${all} LANG ja
         STDERR_MATCH "^jgtool: [^\n]*JWC_TEMP.TXT: ANSI コード ページにない文字 1 個を \\? として書きました\n$")

# The commands saved are data: the same bytes in every language.
cli_case(NAME jgtool.texts.write.output_is_data TOOL jgtool ARGS write --dry-run ${fixtures}/bom_utf8.ops COPY ${all}
         LANG ja STDOUT ${expected}/bom.write.txt)
