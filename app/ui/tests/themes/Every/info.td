[General]
Name=Every Control
PluginName=HTML
PluginVersion=1.6
Description=One parameter of every kind the HTML themes know, written into one page.
StartPage=page0.html
NumPages=1

[Page1]
Path=page.htm
OutFileExtension=html
NumParameters=13

[Page1Param1]
Name=WordsSeparator
DisplayName=Words
Type=QV_SEPARATOR

[Page1Param2]
Name=Title
DisplayName=Album title
Type=QV_EDIT
Description=The album's name.
DefaultValue=Every Control
Tag=#TITLE#

[Page1Param3]
Name=Columns
DisplayName=Columns
Type=QV_INT
Description=Pictures in a row.
DefaultValue=3
Tag=#COLUMNS#

[Page1Param4]
Name=ThumbSize
DisplayName=Thumbnail size
Type=QV_INT_RANGE
Description=The thumbnails' side in pixels.
DefaultValue=160
MinValue=80
MaxValue=400
Tag=#THUMBSIZE#

[Page1Param5]
Name=Margin
DisplayName=Margin
Type=QV_SLIDER
Description=Space around the pictures.
DefaultValue=20
MinValue=0
MaxValue=50
Tag=#MARGIN#

[Page1Param6]
Name=Layout
DisplayName=Layout
Type=QV_COMBOBOX
Description=How the thumbnails are arranged.
NumValues=3
DefaultValue=Grid
Value0=Rows
Value1=Mosaic
Tag=#LAYOUT#

[Page1Param7]
Name=Home
DisplayName=Home page
Type=QV_URL
Description=Where the album's home link leads.
DefaultValue=https://example.org/
Tag=#HOME#

[Page1Param8]
Name=Extras
DisplayName=Extras folder
Type=QV_LOCAL_FOLDER
Description=A folder of extra files.
DefaultValue=
Tag=#EXTRAS#

[Page1Param9]
Name=Notes
DisplayName=Notes file
Type=QV_LOCAL_FILE_PATH
Description=A text shown under the pictures.
DefaultValue=
Tag=#NOTES#

[Page1Param10]
Name=Backdrop
DisplayName=Backdrop picture
Type=QV_FILE
Description=A picture behind the pages, copied into the album.
DefaultValue=
Destination=backdrop.gif
Extension=Pictures (*.jpg;*.gif)|*.jpg;*.gif||
Tag=#BACKDROP#

[Page1Param11]
Name=Accent
DisplayName=Accent colour
Type=QV_COLOR
Description=The colour of links.
DefaultValue=#e0a458
Tag=#ACCENT#

[Page1Param12]
Name=TitleFont
DisplayName=Title font
Type=QV_FONT
Description=The title's typeface.
DefaultFace=Lato
DefaultSize=24
DefaultColor=#203040
Tag=#TITLEFONT#

[Page1Param13]
Name=Banner
DisplayName=Banner
Type=QV_IMAGE
Description=A picture the theme brings along.
Tag=#BANNER#
