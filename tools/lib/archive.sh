# Zips the named entries of FOLDER (by default all it holds) into ZIP
# reproducibly: the entries in name order, each with the same time and with
# modes that do not depend on the umask, without the owner and time fields
# that zip adds by default.
reproducible_zip() { # folder, zip, entries...
  local folder=$1 zip=$2 epoch
  shift 2
  [ $# -gt 0 ] || set -- .
  epoch=$(source_date_epoch)
  (cd "$folder" && chmod -R u+rw,go-w,a+rX "$@" && find "$@" -exec touch --no-dereference --date="@$epoch" {} + &&
     find "$@" ! -path . -print | sed 's,^\./,,' | LC_ALL=C sort | TZ=UTC zip -q -X -9 -@ "$zip")
}
