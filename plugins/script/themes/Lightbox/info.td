[General]
Name=Lightbox
PluginName=Advanced
PluginVersion=1.6
Description=Rows of pictures fitted to their shapes, a page for every picture and printable contact sheets drawn from the pictures themselves.
StartPage=index.html
