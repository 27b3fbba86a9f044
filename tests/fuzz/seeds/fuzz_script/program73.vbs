Public pub
Private priv
pub = 1 : priv = 2
Site.Title = pub + priv
