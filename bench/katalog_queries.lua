-- wrk: 50 students typing Turkish queries into the catalogue, with and without Turkish
-- letters, one and two words, short and long prefixes.
local queries = { "cal", "%C3%A7al%C4%B1", "ISIK", "%C4%B1%C5%9F%C4%B1k", "ince%20mem",
  "ya%C5%9Far", "kucuk", "k%C3%BC%C3%A7%C3%BCk", "s", "dede%20korkut",
  "%C3%B6%C4%9Fretmen", "gunes", "deniz%20y", "a", "orhan", "sabahattin%20ali",
  "kar", "zey", "m", "yildiz" }
local n = 0
request = function()
  n = n + 1
  local q = queries[(n % #queries) + 1]
  return wrk.format("GET", "/api/kitaplar?ara=" .. q .. "&sayfa=1")
end
