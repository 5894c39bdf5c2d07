# The drawing elements of a model listing (vlkhost model-print) by kind, most first:
# "dline 8, dcircle 4, ...". Texts, dimensions and dittos are named, though the listing shows them
# by number; workspaces, drafts, planes, views and parameters are the model's frame, not its
# drawing, and are left out. An annotation's kind is its first data word: 9 a text, 1 to 7 a
# dimension, the others leaders, tolerances and symbols.
$2 ~ /^[0-9]+:[0-9]+$/ {
  k = $3
  if ($2 == "98:1" || $2 == "98:2") {
    a = ""
    for (i = 4; i < NF; i++) if ($i == "|") { a = substr($(i + 1), 3, 8); break }
    k = a == "00000009" ? "text" : a ~ /^0000000[1-7]$/ ? "dimension" : "annotation"
  } else if ($2 ~ /^90:/) k = "ditto"
  if (k ~ /^(master|detail|draft|bplane|view|set|filter|param|pattern|shapepattern|colour|symbol|element)$/) next
  n[k]++
}
END {
  # Most first, then by name; printed on one line.
  m = 0
  for (k in n) { keys[++m] = k }
  for (i = 1; i <= m; i++)
    for (j = i + 1; j <= m; j++)
      if (n[keys[j]] > n[keys[i]] || (n[keys[j]] == n[keys[i]] && keys[j] < keys[i])) { t = keys[i]; keys[i] = keys[j]; keys[j] = t }
  s = ""
  for (i = 1; i <= m; i++) s = s (i > 1 ? ", " : "") keys[i] " " n[keys[i]]
  print s
}
