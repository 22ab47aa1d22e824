#!/usr/bin/lua
for i = 1, 3 do for k in pairs(f(function() for a, b in g do end end)) do end end
s = "for x in y do" .. [[ for ]]
