#!/usr/bin/env bash
# The database commands of vlkhost as a user runs them, in a scratch folder of their own.
# Usage: database_commands.sh VLKHOST SITE_DESCRIPTION DECLARATIONS CASE
#   create       database-create without VLK_DB makes the whole schema once, then says it is there
#   missing      a VLK_DB naming no file is refused, and no file is left
#   concurrent   stores of one new model started together leave one part, model and access row
#                (SQLite, or PostgreSQL when QDB_TEST_PGCONN is set)
#   store_again  each store of a model leaves one model file, the one its access row names
#   damaged_file a model file whose header announces a longer piece 2 is refused under the read
#                that failed, without the parameters of the look-ups before it
#   volume       model-volume prints the volume it wrote into the model row, as the row holds it
#   reading      commands that only read make no database and say which one is missing; a wrong
#                kind of database is named, a password never shown; commands left uncommitted at
#                the end are said to be rolled back
#   refusals     a refused command says its cause as its words show it: a table without its
#                owner, an EXECUTE IMMEDIATE of no statement, an empty command, no such table
set -u
v=$1 site=$2 decl=$3 case=$4
tmp=$(mktemp -d) && trap 'cd /; rm -rf "$tmp"' EXIT
cd "$tmp" && mkdir lib || exit 2
export VELKA_DECL=$decl VLK_LF_DIR=$tmp/lf
unset VLK_DB
fail() { echo "FAILED: $*"; exit 1; }
"$v" model-build "$site" lib SITE >/dev/null || fail "model-build"

sqlite_count() { /usr/bin/env python3 -c "import sqlite3, sys
print(sqlite3.connect(sys.argv[1]).execute(sys.argv[2]).fetchone()[0])" "$1" "$2"; }

case $case in
create)
  "$v" database-create || fail "database-create on a new database"
  "$v" model-store lib SITE >/dev/null || fail "model-store after database-create"
  out=$("$v" database-create 2>&1) && fail "database-create again succeeded: $out"
  [ "$out" = "vlkhost: the database already has the schema" ] || fail "database-create again said: $out"
  ;;
missing)
  for c in "model-store lib SITE" "model-find SITE lib BACK"; do
    VLK_DB=sqlite:$tmp/none.db "$v" $c >/dev/null 2>&1 && fail "$c on no database succeeded"
    [ -e none.db ] && fail "$c made none.db"
  done
  # Nor does it make a database that is no file and goes when it ends.
  for t in "sqlite:" "sqlite::memory:"; do
    VLK_DB=$t "$v" database-create >/dev/null 2>&1 && fail "database-create for VLK_DB=$t succeeded"
  done
  # The command that makes databases makes it, and takes it away again when it fails.
  VLK_DB=sqlite:$tmp/made.db "$v" database-create >/dev/null || fail "database-create of a new file"
  [ -s made.db ] || fail "database-create made no file"
  mkdir ro && chmod 500 ro
  if [ -w ro ]; then echo "(running as a user who writes anywhere: the failing make is not tried)"
  else VLK_DB=sqlite:$tmp/ro/x.db "$v" database-create >/dev/null 2>&1 && fail "database-create in a folder it cannot write"
       [ -e ro/x.db ] && fail "a failed database-create left ro/x.db"
  fi
  ;;
concurrent)
  if [ -n "${QDB_TEST_PGCONN:-}" ]; then
    export VLK_DB="postgresql:$QDB_TEST_PGCONN"
    count() { psql "$QDB_TEST_PGCONN" -X -q -t -A -c "SELECT COUNT(*) FROM \"VLKCON\".\"$1\""; }
  else
    export VLK_DB=sqlite:$tmp/velka.db
    count() { sqlite_count velka.db "SELECT COUNT(*) FROM \"VLKCON.$1\""; }
  fi
  "$v" database-create >/dev/null || fail "database-create"
  n=4
  for i in $(seq $n); do ("$v" model-store lib SITE >s$i.txt 2>&1; echo "rc=$?" >>s$i.txt) & done
  wait
  stored=$(grep -l '^rc=0' s*.txt | wc -l)
  for t in PART_LIST VELKA_MODEL '$EXT_LF'; do
    [ "$(count "$t")" = 1 ] || { cat s*.txt; fail "$t holds $(count "$t") rows after $n stores at once"; }
  done
  [ "$stored" -ge 1 ] || { cat s*.txt; fail "no store succeeded"; }
  # SQLite: each waits for the one before it. PostgreSQL: one wins, any other fails cleanly.
  [ -n "${QDB_TEST_PGCONN:-}" ] || [ "$stored" = $n ] || { cat s*.txt; fail "$stored of $n stores succeeded"; }
  "$v" model-find SITE lib BACK >/dev/null || fail "model-find after the stores"
  ;;
store_again)
  export VLK_DB=sqlite:$tmp/velka.db
  : >velka.db
  "$v" database-create >/dev/null || fail "database-create"
  for i in 1 2 3; do
    "$v" model-store lib SITE >/dev/null || fail "store $i"
    named=$(sqlite_count velka.db 'SELECT "$CUR_ACC_MET_DATA" FROM "VLKCON.$EXT_LF"')
    files=$(ls lf)
    [ "$files" = "${named##* }" ] || fail "after store $i the row names '$named', the folder holds: $files"
  done
  ;;
damaged_file)
  export VLK_DB=sqlite:$tmp/velka.db
  : >velka.db
  "$v" database-create >/dev/null || fail "database-create"
  "$v" model-store lib SITE >/dev/null || fail "model-store"
  f=$(ls lf/*)
  python3 - "$f" <<'PY' || fail "header not rewritten"
import struct, sys
d = open(sys.argv[1], 'rb').read()
open(sys.argv[1], 'wb').write(d[:8] + struct.pack('>i', 0x7FFFFFF8) + d[12:])
PY
  out=$("$v" model-find SITE lib BACK 2>&1) && fail "the damaged model was read: $out"
  [ "$(echo "$out" | head -n 1)" = "*** Error 16162 (DMGREM): Piece 2 of the stored model is not of the size its header announces: the stored model is damaged; store it again (vlkhost model-store)" ] || fail "reported: $out"
  ;;
volume)
  export VLK_DB=sqlite:$tmp/velka.db
  "$v" database-create >/dev/null || fail "database-create"
  "$v" model-build "$(dirname "$site")/../../viewgen/samples/part.vld" lib PART >/dev/null || fail "model-build PART"
  "$v" model-store lib PART >/dev/null || fail "model-store"
  out=$("$v" model-volume PART) || fail "model-volume: $out"
  row=$(/usr/bin/env python3 -c "import sqlite3, sys
r = sqlite3.connect(sys.argv[1]).execute('SELECT C_XMIN, C_XMAX, C_YMIN, C_YMAX, C_ZMIN, C_ZMAX FROM \"VLKCON.VELKA_MODEL\"').fetchone()
print('volume: x %s to %s, y %s to %s, z %s to %s' % tuple('none' if v is None else repr(float(v)).removesuffix('.0') for v in r))" velka.db)
  case $row in *none*) fail "the row holds no volume: $row" ;; esac
  [ "$(echo "$out" | tail -n 1)" = "$row" ] || fail "model-volume printed: $out; the row holds: $row"
  # A model of drafting alone: no volume, said so.
  "$v" model-store lib SITE >/dev/null || fail "model-store SITE"
  out=$("$v" model-volume SITE 2>/dev/null) || fail "model-volume SITE: $out"
  [ "$(echo "$out" | tail -n 1)" = "volume: none, the model holds no element that measures in space" ] ||
    fail "model-volume of a drafting model printed: $out"
  ;;
reading)
  : >empty.cmd
  for c in "model-find SITE" "model-volume SITE" "db-commands empty.cmd"; do
    out=$("$v" $c 2>&1) && fail "$c on no database succeeded: $out"
    [ -e velka.db ] && fail "$c made velka.db"
    # One line, the cause and what to do: no number's text before it.
    [ "$out" = "vlkhost: database sqlite:velka.db: there is no database file velka.db (database-create makes one)" ] ||
      fail "$c said: $out"
  done
  out=$(VLK_DB=sqlite3:x.db "$v" model-find SITE 2>&1) && fail "a database of no kind was opened"
  [ "$out" = "vlkhost: database sqlite3:x.db: the database kind is neither sqlite: nor postgresql: (write sqlite:FILE, or postgresql: and a connection string)" ] ||
    fail "a wrong kind said: $out"
  out=$(VLK_DB="postgresql:host=$tmp/nowhere dbname=x password=s3cret user=u" "$v" model-find SITE 2>&1) &&
    fail "a database of no server was opened"
  case $out in *s3cret*) fail "the password was shown: $out" ;; esac
  case $out in "vlkhost: database postgresql:host=$tmp/nowhere dbname=x password=*** user=u: "*"(check that the server runs and the connection string names it)") ;;
    *) fail "no server said: $out" ;; esac
  [ "$(echo "$out" | wc -l)" = 1 ] || fail "no server said more than its cause: $out"
  # The password goes however the connection string gives it; the rest is shown as written.
  for db in "postgresql:host=$tmp/nowhere password = s3cret dbname=x|postgresql:host=$tmp/nowhere password = *** dbname=x" \
            "postgresql:password='s3 c\\'ret' host=$tmp/nowhere|postgresql:password=*** host=$tmp/nowhere" \
            "postgresql://u:s3cret@/x?host=$tmp/nowhere|postgresql://u:***@/x?host=$tmp/nowhere" \
            "postgresql:postgresql://u:s3cret@/x?host=$tmp/nowhere|postgresql:postgresql://u:***@/x?host=$tmp/nowhere" \
            "postgresql:///x?host=$tmp/nowhere&password=s3cret&user=u|postgresql:///x?host=$tmp/nowhere&password=***&user=u" \
            "postgresql:///x?host=$tmp/nowhere&options=a:b@c|postgresql:///x?host=$tmp/nowhere&options=a:b@c"; do
    out=$(VLK_DB=${db%%|*} "$v" model-find SITE 2>&1) && fail "a database of no server was opened: ${db%%|*}"
    case $out in *s3*) fail "the password was shown: $out" ;; esac
    echo "$out" | grep -qF "vlkhost: database ${db#*|}: " || fail "${db%%|*} was shown as: $out"
  done
  export VLK_DB=sqlite:$tmp/velka.db
  "$v" database-create >/dev/null || fail "database-create"
  printf "EXECUTE IMMEDIATE CREATE TABLE VLKCON.T (A INTEGER) ;;\nEXECUTE IMMEDIATE INSERT INTO VLKCON.T VALUES (1) ;;\nEXECUTE IMMEDIATE SELECT A FROM VLKCON.T ;;\n" >c.cmd
  out=$("$v" db-commands c.cmd 2>&1) && fail "uncommitted commands ended with 0: $out"
  [ "$out" = "database sqlite:$tmp/velka.db
command 1: done
command 2: done
command 3: done
rolled back: 2 commands not committed" ] || fail "uncommitted commands said: $out"
  printf "COMMIT WORK ;;\n" >>c.cmd
  out=$("$v" db-commands c.cmd 2>&1) || fail "committed commands failed: $out"
  case $out in *"rolled back"*) fail "committed commands said: $out" ;; esac
  # A comment or a double quote is cut as the front end cuts it: the COMMIT is the second command.
  printf "EXECUTE IMMEDIATE INSERT INTO VLKCON.T VALUES (2) /* the owner's row ;; */ ;;\ncommit work ;;\n" >d.cmd
  out=$("$v" db-commands d.cmd 2>&1) || fail "commands after a comment failed: $out"
  case $out in *"rolled back"*) fail "commands after a comment said: $out" ;; esac
  printf "EXECUTE IMMEDIATE INSERT INTO VLKCON.T VALUES (4) ;;\nROLLBACK WORK ;;\n" >r.cmd
  out=$("$v" db-commands r.cmd 2>&1) || fail "commands rolled back by their stream failed: $out"
  case $out in *"rolled back:"*) fail "commands rolled back by their stream said: $out" ;; esac
  printf "ASSIGN \"it's ;; \" TO GLOBAL_X ;;\nEXECUTE IMMEDIATE INSERT INTO VLKCON.T VALUES (3) ;;\n" >q.cmd
  out=$("$v" db-commands q.cmd 2>&1) && fail "an uncommitted insert after a quoted text ended with 0: $out"
  echo "$out" | grep -qx "rolled back: 1 command not committed" || fail "an insert after a quoted text said: $out"
  ;;
refusals)
  export VLK_DB=sqlite:$tmp/velka.db
  "$v" database-create >/dev/null || fail "database-create"
  while IFS='|' read -r command said; do
    printf '%s\n' "$command" >c.cmd
    out=$("$v" db-commands c.cmd 2>&1) && fail "$command was run: $out"
    [ "$(echo "$out" | sed -n 2p)" = "command 1: refused, $said" ] || fail "$command said: $out"
  done <<'EOF'
EXECUTE IMMEDIATE DELETE FROM NOWHERE ;;|error 310: the table NOWHERE is written without its owner: write OWNER.NOWHERE, such as VLKCON.NOWHERE
execute immediate update nowhere set a = 1 ;;|error 311 (SET): the table NOWHERE is written without its owner: write OWNER.NOWHERE, such as VLKCON.NOWHERE
EXECUTE IMMEDIATE INSERT INTO VLKCON.NOWHERE (A) VALUES (1) ;;|error 410 (SQL code -204: VLKCON.NOWHERE): the database has no table or view of that name: check its owner and name
EXECUTE IMMEDIATE DELETE FROM "Rooms 1" ;;|error 310: the table "Rooms 1" is written without its owner: write OWNER."Rooms 1", such as VLKCON."Rooms 1"
EXECUTE IMMEDIATE ;;|error 310: EXECUTE IMMEDIATE is given no statement: write the statement after it
EXECUTE IMMEDIATE DELETE FROM VLKCON.T ; ;;|error 312 (;): a command is empty here: remove the ";" (one ";" ends a statement, ";;" the command)
DELETE FROM NOWHERE ;;|error 311 (FROM): this word is not expected here
EXECUTE IMMEDIATE DELETE ;;|error 310: the command ends before it is complete
EXECUTE IMMEDIATE DELETE FROM VLKCON.PART_LIST ;;|error 310: the command ends before it is complete
EOF
  ;;
*) echo "unknown case $case" >&2; exit 2 ;;
esac
echo "ok: $case"
