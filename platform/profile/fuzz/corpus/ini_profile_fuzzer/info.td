[General]
Name=Blue Frames
PluginName=HTML
PluginVersion=1.6
StartPage=index.htm

[Pages]
Count=2
Page0=index.htm
Page1="photo.htm"
; comment
