begin end
