#!/bin/sh
# prepare.sh BUILD RUN: the program folder with its configuration, reports and data.
set -e
BUILD=$1; RUN=$2
mkdir -p "$RUN" "$RUN/.tempZei" "$RUN/data"
cp -f "$BUILD/Pelkan" "$RUN/Pelkan"
if [ -d data/reports ] && [ -n "$(ls data/reports 2>/dev/null)" ]; then cp -f data/reports/* "$RUN/"; fi
if [ -d data/tax/.tempZei ] && [ -n "$(ls data/tax/.tempZei 2>/dev/null)" ]; then cp -f data/tax/.tempZei/* "$RUN/.tempZei/"; fi
DATA=$(cd "$RUN/data" && pwd)/
# The user's data are never overwritten: databases are made only when missing.
if [ ! -f "$RUN/data/pelkan.mdb" ] && [ ! -f "$RUN/data/syokuin.mdb" ] && [ ! -f "$RUN/data/kihon.mdb" ]; then
  # The clerks' own: the owner and the folder's group, nobody else of the machine.
  chmod 770 "$RUN/data"
  (umask 007 && "$BUILD/tools/mkdb" "$RUN/data" "$(date +%Y%m)")
fi
# The configuration file in the program's own default form (code page 932, CR LF), its three
# folder lines naming the data folder; an existing one is the user's and stays.
if [ ! -f "$RUN/pelkan.ini" ]; then
  printf "'\r\n'給与情報のデータバースのあるディレクトリを指定します。\r\n'\r\n[PELKAN] = %s\r\n\r\n'\r\n'職員情報のデータベースのあるディレクトリを指定します。\r\n'\r\n[SYOKUIN] = %s\r\n\r\n'\r\n'基本情報のデータベースのあるディレクトリを指定します。\r\n'\r\n[KIHON] = %s\r\n\r\n'\r\n'これよりパスワードのエリアです。\r\n'10=主任コード, 1=オペレータ\r\n'\r\n" \
    "$DATA" "$DATA" "$DATA" | iconv -f UTF-8 -t CP932 > "$RUN/pelkan.ini.new"
  chmod 600 "$RUN/pelkan.ini.new"  # it holds the start-up codes
  mv "$RUN/pelkan.ini.new" "$RUN/pelkan.ini"
fi
echo "program folder: $RUN"
