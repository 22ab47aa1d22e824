function GenerateAlbum()
  local count = GetImgCount()
  for i = 0, count - 1 do
    local picture = Image(i)
    picture:ResizeKeepAspect(64, 48, 1)
    picture:Border(2, Color(40, 40, 40), 0)
    picture:Save("thumbs/" .. i .. ".jpg")
    CheckAbort(i * 100 / count, "Pictures")
  end
  local blank = Image(120, 80)
  blank:TextOutput(Font("Verdana", 12), Title, Point(4, 4), Color(255, 255, 255))
  local file = File("index.html")
  file:Write("<h1>" .. Title .. "</h1>")
end
