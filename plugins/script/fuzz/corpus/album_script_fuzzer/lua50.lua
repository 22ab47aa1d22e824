function GenerateAlbum()
  local t = {n = 0}
  for i = 1, 10 do table.insert(t, i) end
  for k, v in t do local x = div(v, 3, 0) + StrToInt("12") end
  local s = [[long
string]] .. string.format("%d", Columns)
end
