[General]
Name=Slides
PluginName=SWF
PluginVersion=1.6
StartPage=album0.htm
NumPages=2

[Page1]
Path=gallery.xml
OutFileExtension=xml
NumParameters=2

[Page2]
Path=album.htm
OutFileExtension=htm
NumParameters=0

[Page1Param1]
Name=Title
Type=QV_EDIT
DefaultValue=Slides
Tag=#TITLE#

[Page1Param2]
Name=Background
Type=QV_COLOR
DefaultValue=#102030
Tag=#BG#
